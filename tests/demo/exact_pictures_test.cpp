// The exact pictures of the menu scenes stay pixel for pixel what they were: recording,
// vector output and the real-valued geometry beside the raster change no pixel. Each scene's
// pixels are hashed against tests/demo/exact_pictures.txt. A change that is meant to change
// a scene's pixels updates the list with
//     FENPLOT_UPDATE_EXACT=1 build/bin/test_demo --gtest_filter='ExactPictures.*'
// and the commit says why the picture changed.

#include "demo_support.h"
#include "menu_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace fenshow::testing {
namespace {

// Drawn from random numbers seeded by the clock: no fixed picture. The smooth rendering
// switch has no picture of its own.
bool no_fixed_picture(std::uint16_t command) {
    return command == 137 || command == command::smooth_rendering;
}

// FNV-1a over the size and the pixels.
std::uint64_t pixels_hash(const fenwin::Bitmap& picture) {
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            h ^= (v >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    add(std::uint32_t(picture.width()));
    add(std::uint32_t(picture.height()));
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (std::int32_t x = 0; x < picture.width(); ++x) add(picture.pixel(x, y) & 0xFFFFFF);
    return h;
}

TEST(ExactPictures, EverySceneKeepsItsPixels) {
    const std::string list = std::string(FENPLOT_SOURCE_DIR) + "/tests/demo/exact_pictures.txt";
    std::map<std::uint16_t, std::uint64_t> expected;
    {
        std::ifstream in(list);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            unsigned command = 0;
            std::string hash;
            if (fields >> command >> hash)
                expected[std::uint16_t(command)] = std::stoull(hash, nullptr, 16);
        }
    }
    const bool update = std::getenv("FENPLOT_UPDATE_EXACT") != nullptr;
    std::map<std::uint16_t, std::uint64_t> seen;
    for (const MenuPopup& popup : menu_popups())
        for (const MenuEntry& entry : popup.entries) {
            if (entry.is_separator() || no_fixed_picture(entry.command)) continue;
            SCOPED_TRACE(entry.command);
            RenderRequest request;
            request.commands = {entry.command};
            const RenderResult result = render(request);
            ASSERT_TRUE(result.picture) << result.error;
            seen[entry.command] = pixels_hash(*result.picture);
            if (update) continue;
            auto found = expected.find(entry.command);
            ASSERT_NE(found, expected.end()) << "no exact picture listed for the scene";
            EXPECT_EQ(seen[entry.command], found->second)
                << "scene " << entry.command << "'s exact picture changed; if that is meant, "
                << "update the list (see the top of this file)";
        }
    if (!update) return;
    std::ofstream out(list);
    out << "# Menu command and a hash of its exact picture (600 x 400 main window); made by\n"
           "# tests/demo/exact_pictures_test.cpp with FENPLOT_UPDATE_EXACT=1.\n";
    for (const auto& [command, hash] : seen) {
        char text[32];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        out << command << ' ' << text << '\n';
    }
}

} // namespace
} // namespace fenshow::testing
