// The drawing walk, against a callback record of test entries.
#include "host/drawing_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/drawing_reader.h"

namespace host {
namespace {

std::vector<std::string> g_calls;
std::string g_failOn;

int32_t Answer(const std::string& call) {
    g_calls.push_back(call);
    return call == g_failOn ? svgf::kFailed : svgf::kDone;
}

int32_t SVGF_CALL BeginDrawing(void*) {
    return Answer("drawing");
}
int32_t SVGF_CALL EndDrawing(void*) {
    return Answer("/drawing");
}
int32_t SVGF_CALL BeginLayer(void*, const char* name) {
    return Answer(std::string("layer ") + name);
}
int32_t SVGF_CALL EndLayer(void*) {
    return Answer("/layer");
}
int32_t SVGF_CALL BeginGroup(void*) {
    return Answer("group");
}
int32_t SVGF_CALL EndGroup(void*) {
    return Answer("/group");
}

class DrawingPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        g_failOn.clear();
        record_.beginDrawing = BeginDrawing;
        record_.endDrawing = EndDrawing;
        record_.beginNamedLayer = BeginLayer;
        record_.endNamedLayer = EndLayer;
        record_.beginGroup = BeginGroup;
        record_.endGroup = EndGroup;
        const DrawingResult r = ReadDrawing(R"({"format": "svgfilter-drawing", "version": 1,
            "page": {"width": 10, "height": 10},
            "layers": [{"name": "A", "objects": [{"kind": "group", "objects": [{"kind": "group"}]}]},
                       {"name": "B"}]})");
        ASSERT_TRUE(r) << r.error.Describe("t");
        drawing_ = *r.drawing;
    }

    svgf::ExportCallbackRecord record_{};
    Drawing drawing_;
};

TEST_F(DrawingPlayerTest, ReportsLayersAndGroupsDepthFirst) {
    const PlayResult r = PlayDrawing(drawing_, record_);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(g_calls, (std::vector<std::string>{"drawing", "layer A", "group", "group", "/group", "/group",
                                                 "/layer", "layer B", "/layer", "/drawing"}));
}

TEST_F(DrawingPlayerTest, StopsAtTheFirstFailureAndNamesTheObject) {
    g_failOn = "/group";
    const PlayResult r = PlayDrawing(drawing_, record_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.where, "/layers/0/objects/0/objects/0");
    EXPECT_EQ(g_calls.back(), "/group");
    EXPECT_EQ(g_calls.size(), 5u);
}

TEST_F(DrawingPlayerTest, AMissingEntryIsAFailure) {
    record_.beginGroup = nullptr;
    const PlayResult r = PlayDrawing(drawing_, record_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.where, "/layers/0/objects/0");
    EXPECT_NE(r.message.find("no entry"), std::string::npos);
}

std::vector<svgf::HostMatrix> g_transforms;

int32_t SVGF_CALL BeginTransform(void*, const svgf::HostAttributes*, const svgf::HostMatrix* m,
                                 const svgf::HostRect*) {
    g_transforms.push_back(*m);
    return Answer("transform");
}
int32_t SVGF_CALL EndTransform(void*) {
    return Answer("/transform");
}

// p -> outer(inner(p)), both x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5.
svgf::HostMatrix Product(const svgf::HostMatrix& outer, const svgf::HostMatrix& inner) {
    const double* a = outer.m;
    const double* b = inner.m;
    return {{a[0] * b[0] + a[1] * b[3], a[0] * b[1] + a[1] * b[4], a[0] * b[2] + a[1] * b[5] + a[2],
             a[3] * b[0] + a[4] * b[3], a[3] * b[1] + a[4] * b[4], a[3] * b[2] + a[4] * b[5] + a[5]}};
}

// The module opens no group for a matrix that only moves and scales evenly
// (it takes it for a text's own placement): the walk hands such a
// transform over as two whose product it is, each of which gets a group, so
// that its members are moved; any other matrix goes as it is.
TEST_F(DrawingPlayerTest, ATransformThatOnlyMovesAndScalesEvenlyGoesAsTwoThatGetGroups) {
    record_.beginTransform = BeginTransform;
    record_.endTransform = EndTransform;
    const auto placement = [](const svgf::HostMatrix& m) { return m.m[1] == 0 && m.m[3] == 0 && m.m[0] == m.m[4]; };
    const struct {
        const char* matrix;  // in host units
        size_t begun;
    } cases[] = {
        {"[1, 0, 0, 0, 1, 0]", 1},         // the identity moves nothing
        {"[1, 0, 254000, 0, 1, -5]", 2},   // a move
        {"[2, 0, 10, 0, 2, 20]", 2},       // an even scale and a move
        {"[-0.5, 0, 0, 0, -0.5, 0]", 2},   // a half turn is an even scale too
        {"[0, 0, 30, 0, 0, 40]", 2},       // all to one point
        {"[0, -1, 4, 1, 0, -1]", 1},       // a quarter turn opens a group of its own
        {"[2, 0, 0, 0, 3, 0]", 1},         // an uneven scale too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matrix);
        g_calls.clear();
        g_transforms.clear();
        const DrawingResult read = ReadDrawing(std::string(R"({"format": "svgfilter-drawing", "version": 1,
            "unit": "host", "page": {"width": 10, "height": 10}, "layers": [{"name": "A", "objects": [
            {"kind": "transform", "matrix": )") + c.matrix + R"(, "objects": [{"kind": "group"}]}]}]})");
        ASSERT_TRUE(read) << read.error.Describe("t");
        const svgf::HostMatrix given = read.drawing->layers[0].objects[0].matrix;
        ASSERT_TRUE(PlayDrawing(*read.drawing, record_).ok);
        ASSERT_EQ(g_transforms.size(), c.begun);
        const std::vector<std::string> ends(c.begun, "/transform");
        EXPECT_EQ(std::vector<std::string>(g_calls.end() - static_cast<std::ptrdiff_t>(c.begun) - 2, g_calls.end() - 2),
                  ends);
        const svgf::HostMatrix product = c.begun == 1 ? g_transforms[0] : Product(g_transforms[0], g_transforms[1]);
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(product.m[i], given.m[i]) << i;
        if (c.begun == 2) {
            EXPECT_FALSE(placement(g_transforms[0]));
            EXPECT_FALSE(placement(g_transforms[1]));
        }
    }
}

}  // namespace
}  // namespace host
