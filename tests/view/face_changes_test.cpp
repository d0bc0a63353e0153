/*
 * Checks how CompareFaces pairs the polygons of an earlier Drawing with those of a later one, and
 * what DescribeFaceChanges writes for the totals. Draw builds drawings of unit squares with chosen
 * instruction codes and shifted offsets. Marks turns each side's change list into a string of
 * letters. The table test compares those letters, the partner of each new face and the three
 * totals against each case. The last test runs real code through the walk to check that each
 * polygon carries the code of the instruction that drew it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "view/face_changes.hpp"
#include "view_fixture.hpp"

namespace quorvel {
namespace {

// These are the codes the walk records for a Poly and a TexPoly instruction, as the last test
// checks; one case below expects faces with different codes not to be paired.
constexpr std::uint16_t kPoly = 0x3E, kTexPoly = 0x20;

struct Face {
    std::uint16_t code;
    double x;  // a unit square from x along the x axis
};

// Faces as code draws them; every offset shifted, as after an edit that
// lengthened the code before them.
Drawing Draw(const std::vector<Face>& faces, std::int64_t shift) {
    Drawing d;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        DrawnPolygon p;
        p.code = faces[i].code;
        // Offsets step by 20 per face from the shift, so a shift of 4300 gives the third face
        // offset 4340; the two drawings in a case get different shifts, so no pairing can come
        // from matching offsets.
        p.offset = shift + static_cast<std::int64_t>(i) * 20;
        const double x = faces[i].x;
        // The four corners go round the square in the z = 0 plane, so a face's place is set by x
        // alone.
        for (Vec3 at : {Vec3{x, 0, 0}, Vec3{x + 1, 0, 0}, Vec3{x + 1, 1, 0}, Vec3{x, 1, 0}}) {
            DrawnVertex v;
            v.at = at;
            p.vertices.push_back(v);
        }
        d.polygons.push_back(p);
    }
    return d;
}

std::string Marks(const std::vector<FaceChange>& changes) {
    std::string s;
    // Each change becomes the letter at its enumerator's integer value in "SARM", which the case
    // legend reads as same, added, removed, moved.
    for (FaceChange c : changes) s += "SARM"[static_cast<int>(c)];
    return s;
}

TEST(FaceChanges, PairsFacesByPlaceThenByKindInOrder) {
    struct Case {
        const char* what;
        std::vector<Face> before, after;
        std::string marksBefore, marksAfter;  // S same, A added, R removed, M moved
        std::vector<int> partners;            // by new face: its old partner, -1 none
    } cases[] = {
        {"no change", {{kPoly, 0}, {kPoly, 2}}, {{kPoly, 0}, {kPoly, 2}}, "SS", "SS", {0, 1}},
        {"a face added before the others", {{kPoly, 0}, {kPoly, 2}}, {{kPoly, 9}, {kPoly, 0}, {kPoly, 2}}, "SS",
         "ASS", {-1, 0, 1}},
        {"a face removed", {{kPoly, 0}, {kPoly, 2}, {kPoly, 4}}, {{kPoly, 0}, {kPoly, 4}}, "SRS", "SS", {0, 2}},
        {"a face moved", {{kPoly, 0}, {kPoly, 2}, {kPoly, 4}}, {{kPoly, 0}, {kPoly, 2.5}, {kPoly, 4}}, "SMS", "SMS",
         {0, 1, 2}},
        {"two moved keep their order", {{kPoly, 0}, {kPoly, 2}}, {{kPoly, 5}, {kPoly, 7}}, "MM", "MM", {0, 1}},
        {"moved and one more drawn after", {{kPoly, 0}, {kPoly, 2}}, {{kPoly, 0}, {kPoly, 3}, {kPoly, 8}}, "SM",
         "SMA", {0, 1, -1}},
        {"a face of another kind is no move", {{kPoly, 0}, {kPoly, 2}}, {{kPoly, 0}, {kTexPoly, 3}}, "SR", "SA",
         {0, -1}},
        {"a copy of a face is one added", {{kPoly, 0}}, {{kPoly, 0}, {kPoly, 0}}, "S", "SA", {0, -1}},
        {"faces swapped in the code stay where they are", {{kPoly, 0}, {kPoly, 2}}, {{kPoly, 2}, {kPoly, 0}}, "SS",
         "SS", {1, 0}},
        {"nothing drawn before", {}, {{kPoly, 0}}, "", "A", {-1}},
        {"nothing drawn after", {{kPoly, 0}}, {}, "R", "", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The later drawing's offsets are 32 higher than the earlier one's.
        FaceChanges c = CompareFaces(Draw(k.before, 4268), Draw(k.after, 4300));
        EXPECT_EQ(Marks(c.before), k.marksBefore);
        EXPECT_EQ(Marks(c.after), k.marksAfter);
        // ASSERT rather than EXPECT, because the loop below indexes both vectors by j.
        ASSERT_EQ(c.partnerBefore.size(), k.partners.size());
        // An empty optional is compared as -1, the table's mark for a new face with no partner.
        for (std::size_t j = 0; j < k.partners.size(); ++j)
            EXPECT_EQ(c.partnerBefore[j] ? static_cast<int>(*c.partnerBefore[j]) : -1, k.partners[j]) << j;
        auto count = [](const std::string& marks, char m) { return static_cast<std::size_t>(std::count(marks.begin(), marks.end(), m)); };
        EXPECT_EQ(c.added, count(k.marksAfter, 'A'));
        EXPECT_EQ(c.removed, count(k.marksBefore, 'R'));
        // A moved face is marked in both lists, so the moved total is checked against the later
        // list alone to avoid counting it twice.
        EXPECT_EQ(c.moved, count(k.marksAfter, 'M'));
    }
}

TEST(FaceChanges, TheCountLineNamesWhatThereIs) {
    struct Case {
        std::size_t added, removed, moved;
        const char* text;
    } cases[] = {
        {0, 0, 0, "No face changed"},
        {3, 1, 4, "3 faces added, 1 removed, 4 moved"},
        {1, 0, 0, "1 face added"},
        {0, 0, 2, "2 faces moved"},
        {0, 1, 5, "1 face removed, 5 moved"},
    };
    for (const Case& k : cases) {
        FaceChanges c;
        // Only the three totals are set; the change lists stay empty.
        c.added = k.added, c.removed = k.removed, c.moved = k.moved;
        EXPECT_EQ(DescribeFaceChanges(c), k.text);
    }
}

// The kind a face is paired by is the code of the instruction that drew it,
// read by the walk.
TEST(FaceChanges, TheWalkNamesTheKindOfEachFace) {
    testkit::CodeBuilder c = viewtest::Entry(8);
    c.Points(0, viewtest::BoxPoints(64));
    // The Poly comes before the TexPoly, so the checks below expect their codes in that order.
    c.Poly(0, 0, 0, 0, {0, 3, 2, 1});
    c.TexPoly(0, 0, 0, 0, {{4, 0, 0}, {5, 255, 0}, {6, 255, 255}, {7, 0, 255}});
    c.Return();
    auto model = viewtest::Open(c.Build());
    ASSERT_TRUE(model->ok);
    Drawing d = model->Draw();
    ASSERT_EQ(d.polygons.size(), 2u);
    EXPECT_EQ(d.polygons[0].code, kPoly);
    EXPECT_EQ(d.polygons[1].code, kTexPoly);
}

}  // namespace
}  // namespace quorvel
