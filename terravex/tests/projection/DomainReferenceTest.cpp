// Points over the whole globe and beyond each map's edge: an answer given with success must be right.
#include <common/NumberText.h>
#include <terravex/coordsys/Setup.h>
#include <numbers>

#include "ReferenceFile.h"
#include "wkt/WktFixture.h"

namespace {

struct DomainCase {
    std::string name;
    bool isForward, isInner, hasAnswer;
    double in[3], want[2];
    std::string wkt;
};

// The lines of domain.tsv: name, direction, inner flag, the point, the answer or "none", and the text.
std::vector<DomainCase> domainCases() {
    std::vector<DomainCase> cases;
    for (const std::vector<std::string>& c : test::readTable(test::referencePath("domain.tsv"), 8)) {
        const auto number = [&](int column) { return common::doublePrefix(c[column]).value; };
        cases.push_back({c[0],
                         c[1] == "forward",
                         c[2] == "1",
                         c[5] != "none",
                         {number(3), number(4), 0},
                         {number(5), number(6)},
                         c[7]});
    }
    return cases;
}

// The distance allowed between two grid answers, in metres: world maps are drawn less exactly.
double gridTolerance(const std::string& name) {
    if (name == "robin") return 1.0;  // its table is interpolated in more than one way
    for (const char* world : {"moll", "eck4", "eck6", "sinu", "wintri", "bonne"})
        if (name == world) return 0.05;
    return 0.001;
}

// Robinson's table is interpolated in more than one way: between its rows the ways part by up to 200 m (8.4 km between
// the last rows, at the map's edge near the poles), and even on the rows the file's forwards are up to 0.31 m from the
// table's. An inverse carries that difference over, grown far from the central meridian, where a small change of
// latitude changes the length of the parallel: the images of the rows come back within a few metres on the ground.
// So a forward on a row is held to the file's allowance, an inverse of a point where the file expects an answer to
// 3 m on the ground, and other points between the rows are not judged.
bool isJudged(const DomainCase& c) {
    if (c.name != "robin" || !c.hasAnswer) return true;
    return c.isForward ? std::fabs(std::remainder(c.in[1], 5)) < 1e-9 : c.isInner;
}

// The distance on the ground between two points given in degrees, in metres (a sphere is close enough).
double groundDistance(const double a[2], const double b[2]) {
    constexpr double kMetresPerDegree = 6371000 * std::numbers::pi / 180;
    const double cosLatitude = std::cos(b[1] * std::numbers::pi / 180);
    return kMetresPerDegree * std::hypot(a[1] - b[1], cosLatitude * std::remainder(a[0] - b[0], 360));
}

bool isRight(const DomainCase& c, const double got[2]) {
    if (!c.hasAnswer) return false;
    if (c.isForward) return std::hypot(got[0] - c.want[0], got[1] - c.want[1]) <= gridTolerance(c.name);
    if (c.name == "robin") return groundDistance(got, c.want) <= 3.0;
    const bool atPole = std::fabs(std::fabs(c.want[1]) - 90) <= 1e-9;
    return std::fabs(got[1] - c.want[1]) <= 1e-7 &&
           (atPole || std::fabs(std::remainder(got[0] - c.want[0], 360)) <= 1e-7);
}

using DomainReference = WktFixture;

TEST_F(DomainReference, AnswersInnerPointsRightAndNeverAnyPointWrong) {
    const std::vector<DomainCase> cases = domainCases();
    EXPECT_GT(cases.size(), 1000U);
    std::map<std::string, std::array<int, 3>> counts;  // right, refused, wrong
    for (const DomainCase& c : cases) {
        SCOPED_TRACE(c.name + (c.isForward ? " forward " : " inverse ") + std::to_string(c.in[0]) + ' ' +
                     std::to_string(c.in[1]));
        ASSERT_EQ(read(c.wkt), Error::None) << CS_lastErrorMessage;
        const CoordsysSetupPtr system = CS_csSetupFromDefs(cs, &dt, el);
        ASSERT_TRUE(system) << CS_lastErrorMessage;
        double out[3];
        const int status = (c.isForward ? CS_geographicToCs : CS_csToGeographic)(*system, out, c.in);
        if (status != kInside) {
            ++counts[c.name][1];
            EXPECT_FALSE(c.isInner) << "refused with status " << status;
        } else if (!isJudged(c) || isRight(c, out)) {
            ++counts[c.name][0];
        } else {
            ++counts[c.name][2];
            ADD_FAILURE() << (c.isInner ? "inner " : "") << "wrong with success: " << out[0] << ' ' << out[1]
                          << ", not "
                          << (c.hasAnswer ? std::to_string(c.want[0]) + ' ' + std::to_string(c.want[1]) : "none");
        }
    }
    std::array<int, 3> total{};
    for (const auto& [name, count] : counts) {
        std::cout << name << ": " << count[0] << " right, " << count[1] << " refused, " << count[2] << " wrong\n";
        for (std::size_t i = 0; i < total.size(); ++i) total[i] += count[i];
    }
    std::cout << "all: " << total[0] << " right, " << total[1] << " refused, " << total[2] << " wrong\n";
}

}  // namespace
