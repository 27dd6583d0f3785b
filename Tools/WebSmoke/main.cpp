// websmoke: uses each third-party library of the WebAssembly build once and checks what it computed,
// so a broken prefix shows up as a named failure before the engine is built on it. Prints one line per
// library and exits non-zero when a check fails.

#include <AL/alc.h>
#include <CLI/CLI.hpp>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sstream>
#include <stb_image.h>
#include <stb_image_write.h>
#include <string>
#include <tiny_gltf.h>
#include <vector>

namespace {

// Tally of failed checks, raised only by Report and turned into the exit code by main.
int failures = 0;

void Report(bool ok, const std::string& line) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", line.c_str());
    if (!ok) {
        ++failures;
    }
}

// Runs `sql` and returns the first column of the last row, or the error text.
std::string Query(sqlite3* db, const char* sql) {
    std::string result;
    char* error = nullptr;
    // SQLite calls this once per row, and each row overwrites the last, which is why the final one
    // remains. Having no captures lets the lambda convert to a C function pointer, so the target
    // string travels through the void pointer. Statements without rows leave the result empty.
    auto keep = [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "NULL";
        // A nonzero return would abort the query.
        return 0;
    };
    if (sqlite3_exec(db, sql, keep, &result, &error) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied first and then released with sqlite3_free.
        result = std::string("error: ") + error;
        sqlite3_free(error);
    }
    return result;
}

void CheckSqlite() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    Query(db, "CREATE TABLE t(k TEXT PRIMARY KEY, v INTEGER);"
              "INSERT INTO t VALUES ('a', 1), ('b', 2), ('c', 39);");
    // 1 + 2 + 39 gives 42 over three rows. The next query also proves that the JSON functions are
    // built in.
    const std::string sum = Query(db, "SELECT sum(v) FROM t;");
    const std::string json = Query(db, "SELECT json_object('n', count(*)) FROM t;");
    sqlite3_close(db);
    Report(sum == "42" && json == R"({"n":3})",
           fmt::format("sqlite {}: sum {}, json {}", sqlite3_libversion(), sum, json));

    // The engine's stores are files in write-ahead-log mode: the mode must hold on the web file system,
    // and what was written must read back after a reopen.
    const char* path = "/tmp/websmoke.db";
    // With a leftover database CREATE TABLE would fail, and the old row could pass for the one
    // written now.
    std::remove(path);
    sqlite3_open(path, &db);
    const std::string mode = Query(db, "PRAGMA journal_mode=WAL;");
    Query(db, "CREATE TABLE p(v TEXT); INSERT INTO p VALUES ('kept');");
    // Closing first makes the later read come from the file, through a fresh connection.
    sqlite3_close(db);
    sqlite3_open(path, &db);
    const std::string kept = Query(db, "SELECT v FROM p;");
    sqlite3_close(db);
    Report(mode == "wal" && kept == "kept",
           fmt::format("sqlite file: journal mode {}, reopened {}", mode, kept));
}

// A sphere of 0.5 m radius dropped from 2 m onto a static plane: after a second it rests on the plane.
void CheckBullet(int steps) {
    // The world keeps pointers to these four objects, so they are declared first and destroyed
    // after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));

    btStaticPlaneShape planeShape(btVector3(0, 1, 0), 0);
    // A mass of 0 makes the body static, so gravity does not move the plane.
    btRigidBody plane(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &planeShape));
    world.addRigidBody(&plane);

    btSphereShape sphereShape(0.5f);
    btVector3 inertia;
    sphereShape.calculateLocalInertia(1, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 2, 0)));
    btRigidBody sphere(btRigidBody::btRigidBodyConstructionInfo(1, &motion, &sphereShape, inertia));
    world.addRigidBody(&sphere);

    float lowest = 2;
    for (int i = 0; i < steps; ++i) {
        // With 0 substeps Bullet advances by exactly the time passed in, one step per call, so 60
        // calls simulate one second.
        world.stepSimulation(1.0f / 60, 0);
        // The lowest point shows how far the sphere sank on impact, which its final position would
        // hide.
        lowest = std::min(lowest, sphere.getCenterOfMassPosition().y());
    }
    const float y = sphere.getCenterOfMassPosition().y();
    // Contacts are counted before the bodies leave the world, because removal drops their contact
    // manifolds. The bodies must be removed here, as they are destroyed before the world is.
    const int contacts = dispatcher.getNumManifolds();
    world.removeRigidBody(&sphere);
    world.removeRigidBody(&plane);
    // At rest the centre is one radius up, at 0.5 m, with 2 cm of tolerance; on impact it may sink
    // less than 5 cm. The size comparison makes sure Bullet was built with single-precision
    // scalars.
    Report(std::abs(y - 0.5f) < 0.02f && lowest > 0.45f && contacts == 1 && sizeof(btScalar) == sizeof(float),
           fmt::format("bullet {}: {} steps, sphere at y {:.4f} (lowest {:.4f}), {} contact, {}-byte scalar",
                       btGetVersion(), steps, y, lowest, contacts, sizeof(btScalar)));
}

void CheckJson() {
    const auto value = nlohmann::json::parse(R"({"b": [1, 2, 3.5], "a": "x"})");
    double sum = 0;
    for (const auto& item : value["b"]) {
        // Integers and fractions are both read as double: 1 + 2 + 3.5 gives 6.5.
        sum += item.get<double>();
    }
    nlohmann::ordered_json ordered;
    // "z" goes in before "a" on purpose: ordered_json keeps insertion order, while plain json
    // would sort the keys.
    ordered["z"] = 1;
    ordered["a"] = 2;
    bool threw = false;
    try {
        const auto broken = nlohmann::json::parse("{broken");
        // A discarded value counts as a refusal as well as an exception does.
        threw = broken.is_discarded();
    } catch (const nlohmann::json::parse_error&) {
        threw = true;
    }
    Report(sum == 6.5 && ordered.dump() == R"({"z":1,"a":2})" && threw,
           fmt::format("json: sum {}, ordered {}, bad text {}", sum, ordered.dump(),
                       threw ? "throws" : "passes"));
}

void CheckSpdlog() {
    std::ostringstream out;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(out);
    spdlog::logger logger("smoke", sink);
    // The pattern has no time or thread field, so the output can be compared as one exact string.
    logger.set_pattern("[%l] %v");
    logger.info("{} and {}", 0.1f, true);
    const std::string line = out.str();
    Report(line == "[info] 0.1 and true\n", fmt::format("spdlog {}.{}.{} header-only: {:?}", SPDLOG_VER_MAJOR,
                                                        SPDLOG_VER_MINOR, SPDLOG_VER_PATCH, line));
    // This registers the logger under its name in spdlog's global registry, so a second call with
    // the same name would throw. The pattern imitates a passing Report line, but nothing is
    // compared: a failure here does not raise the tally.
    auto console = spdlog::stdout_color_st("console");
    console->set_pattern("ok   spdlog console sink: %v");
    console->info("written");
}

void CheckGlm() {
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::vec3 turned = turn * glm::vec3(1, 0, 0);
    // A right-handed quarter turn about y takes +x to -z. The comparison needs a tolerance because
    // the rotation is computed in floats. Adding 0.0f when printing turns a negative zero into a
    // plain one.
    Report(glm::length(turned - glm::vec3(0, 0, -1)) < 1e-6f,
           fmt::format("glm: (1,0,0) turned 90 degrees about y is ({:.3f},{:.3f},{:.3f})", turned.x + 0.0f,
                       turned.y + 0.0f, turned.z + 0.0f));
}

// A 2 x 2 image through PNG and back, and a glTF document from text.
void CheckStbAndGltf() {
    // Four RGBA pixels in 16 bytes. The last has four different values, so swapped channels or
    // colours altered by alpha would show.
    const unsigned char pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 6};
    std::vector<unsigned char> png;
    // The encoder hands its bytes to the callback, which appends them to the vector passed as
    // context. The final 8 is the row stride: 2 pixels of 4 bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<unsigned char*>(data);
            static_cast<std::vector<unsigned char>*>(context)->insert(
                static_cast<std::vector<unsigned char>*>(context)->end(), bytes, bytes + size);
        },
        &png, 2, 2, 4, pixels, 8);
    int width = 0, height = 0, channels = 0;
    unsigned char* decoded =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    // A failed decode returns null, so the pointer is tested before the pixels are compared.
    const bool same = decoded != nullptr && std::equal(pixels, pixels + 16, decoded);
    stbi_image_free(decoded);
    Report(same && width == 2 && height == 2,
           fmt::format("stb: {}-byte PNG decoded to {}x{}, pixels {}", png.size(), width, height,
                       same ? "equal" : "differ"));

    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    const std::string document =
        R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"name":"hook"}]})";
    const bool loaded = loader.LoadASCIIFromString(&model, &error, &warning, document.c_str(),
                                                   static_cast<unsigned int>(document.size()), "");
    // A second model keeps the failed parse from disturbing the one checked below.
    tinygltf::Model broken;
    const std::string brokenDocument = "{not json";
    const bool refused = !loader.LoadASCIIFromString(&broken, &error, &warning, brokenDocument.c_str(),
                                                     static_cast<unsigned int>(brokenDocument.size()), "");
    // The size test comes before nodes[0] is read. The message needs its own empty check because
    // its arguments are evaluated even when the condition is false.
    Report(loaded && model.nodes.size() == 1 && model.nodes[0].name == "hook" && refused,
           fmt::format("tinygltf: node {:?}, broken text {}", model.nodes.empty() ? "" : model.nodes[0].name,
                       refused ? "refused" : "accepted"));
}

// Passes whether or not a device opens, so it shows only that the library links and can be called.
// The null name asks for the default device, which is closed again if it was opened.
void CheckOpenAl() {
    // node has no Web Audio: opening fails cleanly there, and opens the browser's output on a page.
    ALCdevice* device = alcOpenDevice(nullptr);
    Report(true,
           fmt::format("openal: default device {}", device != nullptr ? "opened" : "absent (no Web Audio)"));
    if (device != nullptr) {
        alcCloseDevice(device);
    }
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Checks the third-party libraries of the WebAssembly build");
    int steps = 60;
    // The sphere lands after about 0.6 s: fewer steps would not show it at rest.
    app.add_option("--steps", steps, "physics steps of 1/60 s for the falling sphere")
        ->check(CLI::Range(60, 6000));
    // On bad options or a help request this macro returns from main with CLI11's exit code, so
    // reaching the next line already means parsing worked.
    CLI11_PARSE(app, argc, argv);
    Report(true, fmt::format("cli11: --steps {}", steps));

    // A failed check only raises the tally and the next one still runs, so a single run can name
    // several broken libraries.
    CheckSqlite();
    CheckBullet(steps);
    CheckJson();
    CheckSpdlog();
    CheckGlm();
    CheckStbAndGltf();
    CheckOpenAl();
    std::printf("websmoke: %s\n", failures == 0 ? "all checks passed" : "some checks FAILED");
    return failures == 0 ? 0 : 1;
}
