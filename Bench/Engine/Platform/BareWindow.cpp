// A bare SDL2 + OpenGL window: what any windowed start pays before the game does anything. Asks for
// the context the SDL host asks for (GL 3.3 core, RGBA8, no depth or stencil), clears and presents
// `--frames` frames (default 1), then exits.
//
// Two options add what any game that plays sound and draws pays in its libraries, so the game's own
// share of a start can be told from theirs:
//   --sound   opens the default audio device (or, with none, a loopback device mixed in memory) and
//             a context with the attributes the engine asks for; each frame mixes one block.
//   --shaded  compiles one textured GLSL program and draws a triangle with it each frame.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>
#include <vector>

namespace {

// The values used when an option is not given.
struct Options {
    int width = 360;
    int height = 800;
    int frames = 1;
    bool sound = false;
    bool shaded = false;
};

// Unknown arguments are ignored, and so is an option that needs a value but comes last.
Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--window") == 0 && hasValue) {
            // Only the numbers that match are stored: "640" changes the width and keeps the height
            // at 800.
            std::sscanf(argv[++i], "%dx%d", &options.width, &options.height);
        } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
            // Text that is not a number becomes 0, and main() then draws no frame at all.
            options.frames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--sound") == 0) {
            options.sound = true;
        } else if (std::strcmp(argv[i], "--shaded") == 0) {
            options.shaded = true;
        }
    }
    return options;
}

// The audio the engine opens: no effect sends, HRTF off; a loopback device renders 44.1 kHz float
// stereo when there is no device to play on.
struct Sound {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Stays null when a real device is open; Frame() uses that to tell the two cases apart.
    LPALCRENDERSAMPLESSOFT render = nullptr;
    // 1024 stereo frames with left and right interleaved, about 23 ms at 44.1 kHz.
    std::vector<float> block = std::vector<float>(2 * 1024);

    bool Open() {
        // Key and value pairs. The list ends at the first zero key, so the terminator is added
        // only after the loopback entries have had their chance to go in.
        std::vector<ALCint> attributes{ALC_HRTF_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0};
        device = alcOpenDevice(nullptr);
        if (device == nullptr && alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_FALSE) {
            auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            device = openLoopback != nullptr ? openLoopback(nullptr) : nullptr;
            render =
                reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
            // A loopback device has no hardware format to follow, so the context must be told one.
            // It has to agree with `block`: float samples, two channels.
            attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, 44100});
        }
        if (device == nullptr) {
            return false;
        }
        attributes.push_back(0);
        context = alcCreateContext(device, attributes.data());
        return context != nullptr && alcMakeContextCurrent(context) != ALC_FALSE;
    }
    // Does nothing with a real device, which OpenAL mixes by itself. The length is in frames per
    // channel, hence half of the 2048 floats.
    void Frame() {
        if (render != nullptr) {
            render(device, block.data(), static_cast<ALCsizei>(block.size() / 2));
        }
    }
    void Close() {
        // The order matters: a context should not be destroyed while current, and a device cannot
        // be closed while it still has a context.
        alcMakeContextCurrent(nullptr);
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
    }
};

// Location 0 is the attribute index that Build() sets up. The uv line maps clip space to texture
// space: -1 becomes 0 and 1 becomes 1.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
out vec2 uv;
void main() {
    uv = position * 0.5 + 0.5;
    gl_Position = vec4(position, 0.0, 1.0);
})";

// `image` is never assigned, so it keeps its default of texture unit 0, the unit Build() and
// Draw() bind to.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D image;
in vec2 uv;
out vec4 color;
void main() {
    color = texture(image, uv);
})";

// Does not look at the compile status: a shader that fails to compile makes the link fail, which
// Build() checks.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// One program, one 2 x 2 texture, one triangle.
struct Shaded {
    GLuint program = 0;
    GLuint texture = 0;
    GLuint vertexArray = 0;
    GLuint vertices = 0;

    // Needs a current GL context. Returns false if linking fails, before any texture or buffer is
    // made.
    bool Build() {
        program = glCreateProgram();
        const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        // The shaders are still attached, so this only marks them; GL frees them along with the
        // program.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            return false;
        }
        const std::array<unsigned char, 16> pixels{255, 0, 0,   255, 0,   255, 0,   255,
                                                   0,   0, 255, 255, 255, 255, 255, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // The default minifying filter expects mipmaps. With level 0 alone the texture would be
        // incomplete and would not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // One oversized triangle covers the whole window: its long edge, from (3, -1) to (-1, 3),
        // passes through the corner (1, 1), and the rest is clipped away.
        const std::array<float, 6> corners{-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &vertices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners.data(), GL_STATIC_DRAW);
        // The vertex array remembers the buffer bound at this call, so Draw() need not bind the
        // buffer again.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        return true;
    }
    void Draw() const {
        glUseProgram(program);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // Must run while the context is still current, so main() calls it before deleting the context.
    void Release() const {
        glDeleteBuffers(1, &vertices);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteTextures(1, &texture);
        glDeleteProgram(program);
    }
};

} // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    // SDL's audio is left out because Sound talks to OpenAL directly.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL init failed: %s\n", SDL_GetError());
        return 1;
    }
    // These must be set before the window is created, since SDL picks the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        std::fprintf(stderr, "window failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::fprintf(stderr, "GL context failed: %s\n", SDL_GetError());
        return 1;
    }
    // No waiting for the display's refresh, which would otherwise pad the measured time.
    SDL_GL_SetSwapInterval(0);
    Sound sound;
    if (options.sound && !sound.Open()) {
        std::fprintf(stderr, "audio failed\n");
        return 1;
    }
    Shaded shaded;
    if (options.shaded && !shaded.Build()) {
        std::fprintf(stderr, "shader failed\n");
        return 1;
    }
    for (int frame = 0; frame < options.frames; ++frame) {
        SDL_Event event;
        // Empties the queue and drops every event, a quit request included: only the frame count
        // ends the run.
        while (SDL_PollEvent(&event) != 0) {
        }
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (options.shaded) {
            shaded.Draw();
        }
        if (options.sound) {
            sound.Frame();
        }
        SDL_GL_SwapWindow(window);
    }
    // Blocks until the GPU has finished, so the process's run time includes the drawing and not
    // just its submission.
    glFinish();
    if (options.shaded) {
        shaded.Release();
    }
    if (options.sound) {
        sound.Close();
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
