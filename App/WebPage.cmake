# The browser build of `tarnwick`: tarnwick.js and tarnwick.wasm, the content packed into
# tarnwick.data, and the page that starts them, all in one folder (TARNWICK_WEB_OUTPUT).
set(TARNWICK_WEB_OUTPUT ${PROJECT_BINARY_DIR}/page CACHE PATH "the folder of the web page")
set(TARNWICK_WEB_FONTS "" CACHE PATH "the page's fonts, cut to the game's characters (scripts/web makes them)")
set(TARNWICK_WEB_GENERATED_CONTENT ${TARNWICK_GENERATED_CONTENT} CACHE PATH
    "the content the build makes, as the page packs it (scripts/web: the sounds as Ogg Vorbis)")

target_sources(tarnwick PRIVATE WebExports.cpp)
set_target_properties(tarnwick PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TARNWICK_WEB_OUTPUT} SUFFIX ".js")

# The game's and the layer's content go into the page as staged copies: the same files, the JSON
# without its layout whitespace (Tools/WebContent tells why). Staging runs at every build and rewrites
# only what changed; a change packs the page again through the stamp.
set(staged_content ${PROJECT_BINARY_DIR}/staged-content)
foreach(root game layer)
  if(root STREQUAL "game")
    set(source ${PROJECT_SOURCE_DIR}/Content)
  else()
    set(source ${PROJECT_SOURCE_DIR}/HyperCasual/Content)
  endif()
  set(stamp ${staged_content}/${root}.stamp)
  add_custom_target(tarnwick_staged_${root}
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/Tools/WebContent/stage_content.py ${source}
            ${staged_content}/${root} ${stamp}
    BYPRODUCTS ${stamp}
    VERBATIM)
  add_dependencies(tarnwick tarnwick_staged_${root})
  set_property(TARGET tarnwick APPEND PROPERTY LINK_DEPENDS ${stamp})
endforeach()

# What the page packs: the three content roots where the program looks for them, and the fonts where
# the text system looks for them.
set(packed
  "SHELL:--preload-file ${staged_content}/game@/content/game"
  "SHELL:--preload-file ${staged_content}/layer@/content/layer"
  "SHELL:--preload-file ${TARNWICK_WEB_GENERATED_CONTENT}@/content/generated")
if(TARNWICK_WEB_FONTS)
  list(APPEND packed "SHELL:--preload-file ${TARNWICK_WEB_FONTS}@/usr/share/fonts")
endif()
# The packed folders are read at link time, so a change in them links the page again: scripts/web
# touches each folder's stamp when it remakes a file in it.
foreach(stamp ${TARNWICK_WEB_FONTS}/.stamp ${TARNWICK_WEB_GENERATED_CONTENT}/.stamp)
  if(EXISTS ${stamp})
    set_property(TARGET tarnwick APPEND PROPERTY LINK_DEPENDS ${stamp})
  endif()
endforeach()

target_link_options(tarnwick PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=5242880
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -lopenal
  "-sEXPORTED_FUNCTIONS=['_main','_free','_tarnwick_dump_events','_tarnwick_stored_preference']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','ccall','addRunDependency','removeRunDependency','callMain']"
  ${packed})

# The page's own files are copied whenever they change, whether or not the program is linked again.
set(page_files index.html tarnwick-page.js)
list(TRANSFORM page_files PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/Web/ OUTPUT_VARIABLE page_sources)
list(TRANSFORM page_files PREPEND ${TARNWICK_WEB_OUTPUT}/ OUTPUT_VARIABLE page_copies)
add_custom_command(OUTPUT ${page_copies}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNWICK_WEB_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_sources} ${TARNWICK_WEB_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${page_copies}
  DEPENDS ${page_sources}
  VERBATIM)
add_custom_target(tarnwick_page_files DEPENDS ${page_copies})
add_dependencies(tarnwick tarnwick_page_files)
