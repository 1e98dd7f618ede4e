/*
 * Tests the catalogue of exchangeable wheels: the shipped designs are instantiated and their
 * meshes and colours measured, and broken files must be refused. A catalogue lists entries that
 * each name a design file by a path relative to the content directory, so one load reads two kinds
 * of file and its error has to name the right one. The shared instance returns null and logs when
 * loading fails, and it keeps a result, good or bad, until it is reset.
 */
#include "game/vehicle/wheels/Vexa_ChangableWheels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TempDirectory.h"

using engine::Vector3;
using game::Vexa_ChangableWheels;

namespace {

// Supplies a directory for files written by a test and clears the log, so that error counts belong
// to one test.
struct ChangableWheels : ::testing::Test {
    test::TempDirectory dir;

    void SetUp() override { engine::Log::clear(); }
    // Writes a file under the temporary content directory.
    std::filesystem::path write(const std::string& relative, const std::string& text) {
        const auto path = dir.path() / relative;
        // The path may contain folders, as wheels/w.json does, and opening a stream for writing
        // does not create them.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
};

// Throws when the part is absent, so the test ends with the part's name instead of a null
// dereference. It returns a reference to the mesh that the filter holds, not a copy, so comparing
// addresses shows whether two wheels share one.
const engine::Mesh& partMesh(engine::SceneObject& wheel, const char* part) {
    engine::Transform* found = wheel.transform().find(part);
    if (!found) throw std::runtime_error(std::string("no part ") + part);
    return *found->sceneObject().getComponent<engine::MeshFilter>()->mesh();
}

// Every triangle faces the way its vertices' normals point.
void expectOutwardWinding(const engine::Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& t = mesh.triangles();
    // The same index is used for vertices and normals below, so the two lists must be equally
    // long. An empty mesh is ruled out because the loop would pass it without checking anything.
    ASSERT_EQ(n.size(), v.size());
    ASSERT_FALSE(t.empty());
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
                   c = static_cast<std::size_t>(t[i + 2]);
        // With a at the origin, b on +x and c on +y the cross product points along +z. Normals
        // along +z then give a positive product, while swapping b and c flips the sign. A triangle
        // without area gives 0 and fails too.
        const Vector3 face = Vector3::cross(v[b] - v[a], v[c] - v[a]);
        ASSERT_GT(Vector3::dot(face, n[a] + n[b] + n[c]), 0)
            << mesh.name() << " triangle " << i / 3;
    }
}

TEST_F(ChangableWheels, ShippedCatalogueHoldsFiveDesignsThatLookDifferent) {
    Vexa_ChangableWheels* catalogue = Vexa_ChangableWheels::Instance();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(Vexa_ChangableWheels::Instance(), catalogue);
    ASSERT_EQ(catalogue->wheels.size(), 5u);
    EXPECT_EQ(catalogue->wheels[0].design.name, "Street Five");

    engine::Runtime rt;
    // Sets drop duplicates, so five designs that all differ leave five entries in each. Two rims
    // of the same colour would leave four.
    std::set<std::string> names;
    std::set<std::tuple<float, float, float>> rimColours;
    std::set<std::size_t> rimShapes;
    for (const auto& entry : catalogue->wheels) {
        const auto& d = entry.design;
        SCOPED_TRACE(d.name);
        engine::SceneObject& wheel = rt.instantiate(entry.wheel);
        EXPECT_EQ(wheel.name(), d.name);
        // The wheel object itself draws nothing: the meshes belong to its Tyre and Rim children.
        EXPECT_EQ(wheel.getComponent<engine::MeshRenderer>(), nullptr);

        // The tyre is as big as the design says, about the wheel's own x axis.
        const engine::Mesh& tyre = partMesh(wheel, "Tyre");
        // The axle lies along x, so x measures the width and y and z the diameter. A radius of
        // 0.34 and a width of 0.22 must give 0.22 by 0.68 by 0.68.
        EXPECT_NEAR(tyre.bounds().size().x, d.width, 1e-5f);
        EXPECT_NEAR(tyre.bounds().size().y, 2 * d.radius, 1e-5f);
        EXPECT_NEAR(tyre.bounds().size().z, 2 * d.radius, 1e-3f);
        const engine::Mesh& rim = partMesh(wheel, "Rim");
        EXPECT_LE(rim.bounds().max().y, d.rimRadius + 1e-5f);
        // The rim's face is on the outside of a left-side wheel.
        EXPECT_LT(rim.bounds().min().x, -d.width * 0.25f);
        expectOutwardWinding(tyre);
        expectOutwardWinding(rim);

        const auto* rimRenderer =
            wheel.transform().find("Rim")->sceneObject().getComponent<engine::MeshRenderer>();
        // A missing renderer ends the test here, before its material is read.
        ASSERT_NE(rimRenderer, nullptr);
        EXPECT_EQ(rimRenderer->sharedMaterial()->color(), d.rimColor);
        names.insert(d.name);
        rimColours.insert({d.rimColor.r, d.rimColor.g, d.rimColor.b});
        // The triangle count stands in for the shape, so a new design whose rim happens to have as
        // many triangles as another would fail the count below, even if it looks different.
        rimShapes.insert(rim.triangles().size());
    }
    // Instances share their design's meshes: a swap builds no geometry.
    EXPECT_EQ(&partMesh(rt.instantiate(catalogue->wheels[0].wheel), "Rim"),
              &partMesh(rt.instantiate(catalogue->wheels[0].wheel), "Rim"));
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(rimColours.size(), 5u);
    EXPECT_EQ(rimShapes.size(), 5u);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
}

TEST_F(ChangableWheels, BadFilesAreRefusedNamingTheValue) {
    // One pair of files and the error it must cause. badFile is relative to the content directory
    // and is the design file when the catalogue itself is in order.
    struct Case {
        const char* catalogue;
        const char* design;  // written to wheels/w.json
        const char* badFile;
        const char* pointer;
        const char* expected;
    };
    // These are the two valid halves. Each case pairs one of them with a partner, so only one
    // thing is wrong at a time.
    const char* one = R"({"wheels": [{"wheel": "wheels/w.json"}]})";
    const char* good = R"({"name": "W", "radius": 0.34, "width": 0.22,
                           "rim": {"style": "Spoked", "radius": 0.23, "color": "#ffffff",
                                   "spokes": 5}})";
    // The rim must be strictly smaller than the tyre, so 0.34 against 0.34 is already refused.
    // Spokes run from 3 to 12, which makes 2 the first value too low; a spoked rim must give them
    // and a dish must not. A missing file has the empty pointer, as there is no value to point at.
    // With radious the unknown name is reported, not the absent radius.
    const Case cases[] = {
        {R"({"wheels": []})", good, "catalogue.json", "/wheels", "at least 1"},
        {R"({"wheels": [{"wheel": "../w.json"}]})", good, "catalogue.json", "/wheels/0/wheel",
         "relative to the content directory"},
        {R"({"wheels": [{"wheel": "wheels/none.json"}]})", good, "wheels/none.json", "",
         "readable"},
        {R"({"wheels": ["wheels/w.json"]})", good, "catalogue.json", "/wheels/0", "an object"},
        {one, R"({"name": "W", "radius": 0.34, "width": 0.22,
                  "rim": {"style": "Spoked", "radius": 0.34, "color": "#ffffff", "spokes": 5}})",
         "wheels/w.json", "/rim/radius", "below the tyre radius"},
        {one, R"({"name": "W", "radius": 0.34, "width": 0.22,
                  "rim": {"style": "Dish", "radius": 0.2, "color": "#ffffff", "spokes": 4}})",
         "wheels/w.json", "/rim/spokes", "a dish has no spokes"},
        {one, R"({"name": "W", "radius": 0.34, "width": 0.22,
                  "rim": {"style": "Spoked", "radius": 0.2, "color": "#ffffff", "spokes": 2}})",
         "wheels/w.json", "/rim/spokes", "from 3 to 12"},
        {one, R"({"name": "W", "radius": 0.34, "width": 0.22,
                  "rim": {"style": "Spoked", "radius": 0.2, "color": "#ffffff"}})",
         "wheels/w.json", "/rim/spokes", "found nothing"},
        {one, R"({"name": "W", "radius": 0.34, "width": 0.22,
                  "rim": {"style": "Wire", "radius": 0.2, "color": "#ffffff", "spokes": 5}})",
         "wheels/w.json", "/rim/style", "\"Spoked\""},
        {one, R"({"name": "W", "radius": 0.34, "width": 0,
                  "rim": {"style": "Dish", "radius": 0.2, "color": "#ffffff"}})",
         "wheels/w.json", "/width", "> 0"},
        {one, R"({"name": "W", "radious": 0.34, "width": 0.2,
                  "rim": {"style": "Dish", "radius": 0.2, "color": "#ffffff"}})",
         "wheels/w.json", "/radious", "no such member"},
    };
    // Has to come before the loads, because the wheel paths inside a catalogue are resolved
    // against this directory.
    engine::setContentDirectory(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.catalogue) + " / " + c.design);
        // Both files are rewritten for each case, so nothing carries over from the case before.
        const auto catalogue = write("catalogue.json", c.catalogue);
        write("wheels/w.json", c.design);
        try {
            Vexa_ChangableWheels::load(catalogue);
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            // Compared as paths and not as text, so a doubled separator would make no difference.
            EXPECT_EQ(std::filesystem::path(e.file()), dir.path() / c.badFile);
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
        }
    }
}

TEST_F(ChangableWheels, InstanceOfAMissingCatalogueIsNothingAndSaysWhy) {
    // The directory is empty, so there is no catalogue to find.
    engine::setContentDirectory(dir.path());
    EXPECT_EQ(Vexa_ChangableWheels::Instance(), nullptr);
    EXPECT_EQ(engine::Log::count(engine::LogLevel::Error, "Vexa_ChangableWheels.json"), 1u);

    // The failure is remembered until the catalogue is reset.
    engine::resetContentDirectory();
    EXPECT_EQ(Vexa_ChangableWheels::Instance(), nullptr);
    Vexa_ChangableWheels::resetInstance();
    ASSERT_NE(Vexa_ChangableWheels::Instance(), nullptr);
}

}  // namespace
