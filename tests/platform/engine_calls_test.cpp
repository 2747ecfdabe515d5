// The database engine's system calls as the noting layer answers them,
// made through the engine's own table of calls as the engine makes them: a
// failed call keeps the system's answer in errno, where the engine reads
// it, and is noted for its kind until the next call into the engine begins;
// a file held for reading alone is known until it is closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <system_error>

#include "platform/engine_calls.h"
#include "support/test_program.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// The engine's open takes its mode as a plain int; its other calls are the
// system's own.
using OpenCall = int (*)(const char*, int, int);

// The call of the engine's table by its name, as the engine looks it up.
template <typename Call>
Call engine_call(const char* name) {
    engine_calls::note();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return reinterpret_cast<Call>(vfs->xGetSystemCall(vfs, name));
}

std::error_code code(int error) { return {error, std::generic_category()}; }

// What the layer noted of one kind of call.
using Noted = std::error_code (*)();

// A call of each kind that fails (on a file that is not there, or a number
// that names no open file): the answer stays in errno, is noted for its own
// kind alone, and is forgotten when the next call into the engine begins.
TEST(EngineCalls, AFailedCallIsNotedForItsKindUntilForgotten) {
    test::TempDir dir;
    const std::string missing = (dir.path() / "missing" / "file").string();
    char byte = 0;
    const struct {
        const char* what;
        std::function<long()> call;
        int error;
        Noted noted;  // the answer of its kind
    } cases[] = {
        {"open", [&] { return engine_call<OpenCall>("open")(missing.c_str(), O_RDONLY, 0); },
         ENOENT, engine_calls::failed_open},
        {"open of a folder for writing",
         [&] { return engine_call<OpenCall>("open")(dir.path().c_str(), O_RDWR, 0); }, EISDIR,
         engine_calls::failed_open},
        {"unlink", [&] { return engine_call<decltype(&::unlink)>("unlink")(missing.c_str()); },
         ENOENT, engine_calls::failed_removal},
        {"read", [&] { return engine_call<decltype(&::read)>("read")(-1, &byte, 1); }, EBADF,
         engine_calls::failed_read},
        {"pread64", [&] { return engine_call<decltype(&::pread)>("pread64")(-1, &byte, 1, 0); },
         EBADF, engine_calls::failed_read},
        {"write", [&] { return engine_call<decltype(&::write)>("write")(-1, &byte, 1); }, EBADF,
         engine_calls::failed_write},
        {"pwrite64", [&] { return engine_call<decltype(&::pwrite)>("pwrite64")(-1, &byte, 1, 0); },
         EBADF, engine_calls::failed_write},
    };
    const Noted kinds[] = {engine_calls::failed_open, engine_calls::failed_removal,
                           engine_calls::failed_read, engine_calls::failed_write,
                           engine_calls::failed_flush};
    for (const auto& c : cases) {
        engine_calls::forget();
        errno = 0;
        EXPECT_EQ(c.call(), -1) << c.what;
        EXPECT_EQ(errno, c.error) << c.what;
        for (const Noted kind : kinds)
            EXPECT_EQ(kind(), kind == c.noted ? code(c.error) : std::error_code()) << c.what;
        engine_calls::forget();
        for (const Noted kind : kinds) EXPECT_EQ(kind(), std::error_code()) << c.what;
    }
}

// A file the engine could not open for writing and then opened for reading
// alone is known as such, with the answer of the first try, while it is
// open; once it is closed, the next call into the engine forgets it (no
// other open has been given its number).
TEST(EngineCalls, AFileHeldForReadingAloneIsKnownUntilItIsClosed) {
    test::TempDir dir;
    // A folder: the system refuses to open it for writing, not for reading.
    const std::string file = dir.path().string();
    const auto open = engine_call<OpenCall>("open");
    const auto close = engine_call<decltype(&::close)>("close");
    engine_calls::forget();
    ASSERT_EQ(open(file.c_str(), O_RDWR, 0), -1);
    const int fd = open(file.c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(engine_calls::opened_for_reading_alone(file), code(EISDIR));
    // The reading open went through: no open is noted as failed.
    EXPECT_EQ(engine_calls::failed_open(), std::error_code());
    engine_calls::forget();
    EXPECT_EQ(engine_calls::opened_for_reading_alone(file), code(EISDIR));
    EXPECT_EQ(close(fd), 0);
    engine_calls::forget();
    EXPECT_EQ(engine_calls::opened_for_reading_alone(file), std::error_code());
}

}  // namespace
}  // namespace trallis
