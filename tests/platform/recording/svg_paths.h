/*
 * Turns SVG text into plain structures that a test can compare. svg_paths scans for path tags,
 * attribute cuts quoted values out of each tag, and parse_path_data walks the d value with a
 * current point, so relative and absolute commands end in the same coordinates. Reading is
 * lenient: at a missing number or an unknown command the points read so far are returned, and no
 * error is reported.
 */
#pragma once

// The paths of an SVG as this library writes them, read back as absolute points: the
// subpaths of each <path>, whether it is stroked, and its colour. Commands M L H V C Z in
// either case (a curve gives its end point only).

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fenwin::test {

struct SvgPoint {
    double x = 0, y = 0;
};

struct SvgSubpath {
    std::vector<SvgPoint> points;
    bool shape = false; // closed or curved
};

struct SvgPath {
    std::vector<SvgSubpath> subpaths;
    bool stroked = false;
    std::string color; // of the stroke or the fill
};

inline std::vector<SvgSubpath> parse_path_data(std::string_view d) {
    std::vector<SvgSubpath> out;
    // strtod needs a terminating NUL, which a string_view does not promise, so the walk runs over
    // a copy.
    const std::string text(d);
    const char* at = text.c_str();
    char command = 0;
    SvgPoint current, start;
    // Returns false when no number starts after the separators. strtod stops at a second sign, so
    // "3-4" is read as 3 and then -4.
    auto number = [&](double& v) {
        while (*at == ' ' || *at == ',') ++at;
        char* end = nullptr;
        v = std::strtod(at, &end);
        const bool read = end != at;
        at = end;
        return read;
    };
    while (*at) {
        while (*at == ' ' || *at == ',') ++at;
        if (!*at) break;
        // Without a letter the previous command applies again: "M1 2l3 4 5 6z" gives (1,2), (4,6)
        // and (9,12), closed. Numbers before the first command end in the default case.
        if (std::isalpha(static_cast<unsigned char>(*at))) command = *at++;
        const bool relative = std::islower(static_cast<unsigned char>(command));
        double a = 0, b = 0;
        switch (std::toupper(static_cast<unsigned char>(command))) {
        case 'M':
            if (!number(a) || !number(b)) return out;
            current = relative ? SvgPoint{current.x + a, current.y + b} : SvgPoint{a, b};
            start = current;
            out.push_back({{current}});
            command = relative ? 'l' : 'L'; // further pairs are lines
            break;
        case 'L':
            if (!number(a) || !number(b)) return out;
            current = relative ? SvgPoint{current.x + a, current.y + b} : SvgPoint{a, b};
            if (!out.empty()) out.back().points.push_back(current);
            break;
        case 'H':
            if (!number(a)) return out;
            current.x = relative ? current.x + a : a;
            if (!out.empty()) out.back().points.push_back(current);
            break;
        case 'V':
            if (!number(a)) return out;
            current.y = relative ? current.y + a : a;
            if (!out.empty()) out.back().points.push_back(current);
            break;
        case 'C': {
            double v[6];
            for (double& value : v)
                if (!number(value)) return out;
            current =
                relative ? SvgPoint{current.x + v[4], current.y + v[5]} : SvgPoint{v[4], v[5]};
            if (!out.empty()) out.back().points.push_back(current);
            if (!out.empty()) out.back().shape = true;
            break;
        }
        case 'Z':
            // The start is not added as another point; only the current point returns there, so
            // that a relative command that follows counts from it.
            current = start;
            if (!out.empty()) out.back().shape = true;
            break;
        default:
            return out;
        }
    }
    return out;
}

inline std::string attribute(std::string_view tag, std::string_view name) {
    // The leading space keeps a search for d from matching inside id, and the =" keeps stroke from
    // matching stroke-width.
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return {};
    const std::size_t begin = at + key.size(), end = tag.find('"', begin);
    return std::string(tag.substr(begin, end - begin));
}

inline std::vector<SvgPath> svg_paths(std::string_view svg) {
    std::vector<SvgPath> out;
    for (std::size_t at = svg.find("<path "); at != std::string_view::npos;
         at = svg.find("<path ", at + 1)) {
        const std::string_view tag = svg.substr(at, svg.find("/>", at) - at);
        SvgPath path;
        path.subpaths = parse_path_data(attribute(tag, "d"));
        // A path without a fill attribute counts as filled and gets an empty colour.
        path.stroked = attribute(tag, "fill") == "none";
        path.color = attribute(tag, path.stroked ? "stroke" : "fill");
        out.push_back(std::move(path));
    }
    return out;
}

} // namespace fenwin::test
