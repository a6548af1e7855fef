// The export table and the public header agree: every export of the table is declared in
// include/fenplot.h with its number in the trailing comment, and the header declares no
// numbered export that the table lacks.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string read_file(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::map<std::string, int> table_entries() {
    std::map<std::string, int> entries;
    std::istringstream lines(read_file(FENPLOT_SOURCE_DIR "/lib/exports/export_table.def"));
    std::regex entry(R"(^FENPLOT_EXPORT\(([A-Z][A-Z0-9_]*), *([0-9]+)\))");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, entry)) entries[match[1]] = std::stoi(match[2]);
    }
    return entries;
}

// Declarations "... NAME(...); /* number */", possibly spread over several lines.
std::map<std::string, int> header_entries() {
    std::string header = read_file(FENPLOT_SOURCE_DIR "/include/fenplot.h");
    // Comments other than the number comments go first, so that their words are not taken
    // for declarations.
    header = std::regex_replace(header, std::regex(R"(/\*(?!\s*[0-9])[\s\S]*?\*/)"), " ");
    std::map<std::string, int> entries;
    std::regex declaration(R"(\b([A-Z][A-Z0-9_]*)\s*\([^;{}]*\)\s*;\s*/\*\s*([0-9]+)\b)");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration);
         it != std::sregex_iterator(); ++it)
        entries[(*it)[1]] = std::stoi((*it)[2]);
    return entries;
}

TEST(ExportTable, HeaderDeclaresEveryExportWithItsNumber) {
    auto table = table_entries();
    auto header = header_entries();
    ASSERT_FALSE(table.empty());
    for (const auto& [name, number] : table) {
        SCOPED_TRACE(name);
        auto found = header.find(name);
        ASSERT_NE(found, header.end()) << "not declared in fenplot.h";
        EXPECT_EQ(found->second, number);
    }
    for (const auto& [name, number] : header) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(table.count(name))
            << "declared with number " << number << " but missing from the export table";
    }
}

TEST(ExportTable, NamesAndNumbersAreUnique) {
    std::istringstream lines(read_file(FENPLOT_SOURCE_DIR "/lib/exports/export_table.def"));
    std::map<int, std::string> by_number;
    std::map<std::string, int> by_name;
    std::regex entry(R"(^FENPLOT_EXPORT\(([A-Z][A-Z0-9_]*), *([0-9]+)\))");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, entry)) continue;
        int number = std::stoi(match[2]);
        EXPECT_TRUE(by_number.emplace(number, match[1]).second) << "number " << number;
        EXPECT_TRUE(by_name.emplace(match[1], number).second) << match[1];
    }
}

} // namespace
