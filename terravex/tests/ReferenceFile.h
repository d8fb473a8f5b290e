/*
 * Reads the reference files of the tests into lines of words and named values, and measures how
 * far a result lies from an expected point.
 */
#pragma once

#include <common/NumberText.h>
#include <testing/Files.h>
#include <testing/Paths.h>

#include <cmath>
#include <map>
#include <sstream>
#include <vector>

// A line of a reference file: its kind, then words, numbers and name=value pairs.
struct ReferenceLine {
    std::string text, kind;
    std::vector<std::string> words;
    std::map<std::string, std::string> values;

    // Throws if the line has too few words, whereas a missing name below gives 0.
    double number(std::size_t index) const { return common::doublePrefix(words.at(index)).value; }
    double number(const std::string& name) const {
        return values.contains(name) ? common::doublePrefix(values.at(name)).value : 0;
    }
};

inline std::vector<ReferenceLine> readReference(const char* name) {
    std::vector<ReferenceLine> lines;
    std::istringstream file(test::readFile(test::referencePath(name)));
    for (std::string text; std::getline(file, text);) {
        std::istringstream words(text.substr(0, text.find('#')));
        ReferenceLine line;
        line.text = text;
        // Blank lines and those with only a comment after '#' are skipped.
        if (!(words >> line.kind)) continue;
        for (std::string word; words >> word;) {
            const std::size_t equals = word.find('=');
            equals == word.npos ? line.words.push_back(word)
                                : void(line.values[word.substr(0, equals)] = word.substr(equals + 1));
        }
        lines.push_back(line);
    }
    return lines;
}

// Roughly, in metres, between two points in degrees that lie close together.
inline double groundDistance(const double a[2], const double b[2]) {
    // A degree is taken as 111320 m. The remainder handles the date line: 179.9 and -179.9 differ
    // by 0.2 degrees, not 359.8.
    return 111320 * std::hypot(std::remainder(a[0] - b[0], 360) * std::cos(b[1] * M_PI / 180), a[1] - b[1]);
}
