// Saves that fail, or that meet links, pipes and long names: a save never removes or
// replaces anything but a regular file it has completely written, and says when it failed.
// Everything works on files, links and pipes in a folder of the test's own; a failing write
// comes from a file-size limit set in a child process.

#include "raster/raster_fixture.h"

#include <fenwin/picture_output.h>
#include <fenwin/png.h>
#include <fenwin/recording.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fenwin::test {
namespace {

namespace fs = std::filesystem;

// A picture of noise (it packs badly, so its files are large) with its recording.
struct NoisePicture : Surface {
    Recorder recorder;
    explicit NoisePicture(int side) : Surface(side, side) {
        dc->set_recorder(&recorder);
        std::uint32_t seed = 12345;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; x += 2) {
                seed = seed * 1664525u + 1013904223u;
                dc->fill_rect({x, y, x + 2, y + 1}, seed >> 8 & 0xFFFFFF, RasterMode::Copy);
            }
    }
    ~NoisePicture() { dc->set_recorder(nullptr); }

    PictureResult save(PictureFormat format, const fs::path& path, double scale = 1) const {
        const Size size{bitmap->width(), bitmap->height()};
        return write_picture(&recorder, *bitmap, {0, 0}, size, scale, format, path.string());
    }
};

struct Format {
    const char* name;
    PictureFormat format;
    const char* extension;
};
constexpr Format formats[] = {
    {"SVG", PictureFormat::Svg, ".svg"},
    {"PDF", PictureFormat::Pdf, ".pdf"},
    {"anti-aliased PNG", PictureFormat::PngAntialiased, ".png"},
    {"exact PNG", PictureFormat::PngExact, ".png"},
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::size_t entries_in(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

// Runs `body` in a child process; its result is the child's exit status (a signal that
// ended it shows as 128 + the signal).
int in_child(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class FailedSaves : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("fenwin_saves_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    fs::path m_folder;
};

// With a file-size limit of 64 bytes (SIGXFSZ ignored, so writes fail with EFBIG), every
// format fails and the file it was to replace keeps its content.
TEST_F(FailedSaves, AWriteThatFailsKeepsTheOldFile) {
    NoisePicture picture(64);
    const std::string old = "the old figure";
    int failures = in_child([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
        int wrong = 0;
        for (const Format& f : formats) {
            const fs::path keep = m_folder / (std::string("keep") + f.extension);
            { std::ofstream(keep) << old; }
            if (picture.save(f.format, keep) != PictureResult::CannotWrite) ++wrong;
            if (read_file(keep) != old) ++wrong;
            if (entries_in(m_folder) != 1) ++wrong; // no temporary left beside it
            fs::remove(keep);
        }
        // fenwin_save_png's writer.
        const fs::path keep = m_folder / "keep.png";
        { std::ofstream(keep) << old; }
        if (save_png(*picture.bitmap, keep.string())) ++wrong;
        if (read_file(keep) != old || entries_in(m_folder) != 1) ++wrong;
        return wrong;
    });
    EXPECT_EQ(failures, 0);
}

// A pipe whose reader reads a little and leaves: the save fails (no SIGPIPE ends the
// program), the pipe stays a pipe, and the program's signal handling is as it was.
TEST_F(FailedSaves, APipeWhoseReaderLeftFailsWithoutASignal) {
    NoisePicture picture(256); // its exact PNG is far larger than a pipe's buffer
    const fs::path pipe = m_folder / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    int wrong = in_child([&] {
        std::signal(SIGPIPE, SIG_DFL);
        sigset_t before;
        pthread_sigmask(SIG_SETMASK, nullptr, &before);
        std::thread reader([&] {
            const int end = ::open(pipe.c_str(), O_RDONLY);
            char head[16];
            if (end >= 0) {
                [[maybe_unused]] ssize_t got = ::read(end, head, sizeof head);
                ::close(end);
            }
        });
        const PictureResult result = picture.save(PictureFormat::PngExact, pipe);
        reader.join();
        int count = result == PictureResult::CannotWrite ? 0 : 1;
        sigset_t after, pending;
        pthread_sigmask(SIG_SETMASK, nullptr, &after);
        sigpending(&pending);
        struct sigaction action {};
        sigaction(SIGPIPE, nullptr, &action);
        if (sigismember(&after, SIGPIPE) != sigismember(&before, SIGPIPE)) ++count;
        if (sigismember(&pending, SIGPIPE) == 1) ++count;
        if (action.sa_handler != SIG_DFL) ++count;
        return count;
    });
    EXPECT_EQ(wrong, 0) << "128 + 13: SIGPIPE ended the program";
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(entries_in(m_folder), 1u);
}

// A name as long as the file system allows (255 bytes) saves in every format: the
// temporary name beside it is short.
TEST_F(FailedSaves, TheLongestFileNameSaves) {
    NoisePicture picture(16);
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const std::string extension = f.extension;
        const fs::path path = m_folder / (std::string(255 - extension.size(), 'n') + extension);
        EXPECT_TRUE(written(picture.save(f.format, path)));
        EXPECT_TRUE(fs::is_regular_file(path));
        EXPECT_EQ(entries_in(m_folder), 1u);
        fs::remove(path);
    }
    const fs::path png = m_folder / (std::string(251, 'p') + ".png");
    EXPECT_TRUE(save_png(*picture.bitmap, png.string()));
    EXPECT_EQ(entries_in(m_folder), 1u);
}

// A link stays a link: the file it leads to is replaced (or made, when it is missing).
TEST_F(FailedSaves, ALinkKeepsPointingAtTheNewFile) {
    NoisePicture picture(16);
    fs::create_directories(m_folder / "figures");
    const fs::path target = m_folder / "figures" / "fig.svg";
    { std::ofstream(target) << "old"; }
    const fs::path link = m_folder / "fig.svg";
    fs::create_symlink("figures/fig.svg", link);
    ASSERT_TRUE(written(picture.save(PictureFormat::Svg, link)));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_file(target).rfind("<?xml", 0), 0u);
    EXPECT_EQ(entries_in(m_folder / "figures"), 1u);

    const fs::path dangling = m_folder / "new.png";
    fs::create_symlink(m_folder / "figures" / "new.png", dangling);
    EXPECT_TRUE(save_png(*picture.bitmap, dangling.string()));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_TRUE(fs::is_regular_file(m_folder / "figures" / "new.png"));
}

// A picture whose pixels cannot be had in memory is "out of memory", not "cannot be
// written", and leaves nothing behind.
TEST_F(FailedSaves, APngTooLargeForMemoryIsOutOfMemory) {
    NoisePicture picture(16);
    for (PictureFormat format : {PictureFormat::PngAntialiased, PictureFormat::PngExact}) {
        EXPECT_EQ(picture.save(format, m_folder / "huge.png", 2000), PictureResult::OutOfMemory);
        EXPECT_EQ(entries_in(m_folder), 0u);
    }
}

} // namespace
} // namespace fenwin::test
