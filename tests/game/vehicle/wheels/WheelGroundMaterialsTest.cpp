/*
 * Checks the ground material table in two ways. The first test reads the shared table from
 * Instance() and compares its asphalt and grass rows; the second writes faulty JSON files to a
 * temporary directory and expects load() to throw a ContentError that points at the offending
 * value.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "game/vehicle/wheels/Vexa_GroundMaterials.h"
#include "tests/support/TempDirectory.h"

using game::Vexa_GroundMaterials;

namespace {

TEST(WheelGroundMaterials, ShippedTableStartsWithAsphaltAndGivesGrassLessGrip) {
    const Vexa_GroundMaterials* table = Vexa_GroundMaterials::Instance();
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->frictions.size(), 2u);
    const auto& asphalt = table->frictions[0];
    EXPECT_EQ(asphalt.groundMaterial->name, "asphalt");

    // This object shares only its name with the table's grass, so the lookup has to match by name
    // and not by address.
    engine::PhysicsMaterial grass;
    grass.name = "grass";
    const int g = table->indexOf(&grass);
    // Row 0 is asphalt, so grass must come later; stopping here also keeps a negative index out of
    // the casts below.
    ASSERT_GT(g, 0);
    EXPECT_LT(table->frictions[std::size_t(g)].sidewaysStiffness, asphalt.sidewaysStiffness);
    EXPECT_LT(table->frictions[std::size_t(g)].forwardStiffness, asphalt.forwardStiffness);
    ASSERT_TRUE(asphalt.groundSound);
    EXPECT_EQ(asphalt.groundParticles.name, "Tyre Smoke");
}

TEST(WheelGroundMaterials, ABadTableIsRefusedNamingTheValue) {
    // Lacks "damp" and the braces, so a case can complete the row with a single fault.
    const std::string good =
        R"("groundMaterial": "asphalt", "forwardStiffness": 1, "sidewaysStiffness": 1, "slip": 0.2)";
    const struct {
        std::string text;
        const char* pointer;
    } cases[] = {
        {R"({"frictions": []})", "/frictions"},
        {R"({"frictions": [{)" + good + R"(, "damp": 0}]})", "/frictions/0/damp"},
        {R"({"frictions": [{)" + good + R"(, "damp": 1, "stifness": 1}]})",
         "/frictions/0/stifness"},
        {R"({"frictions": [{"forwardStiffness": 1, "sidewaysStiffness": 1, "slip": 0, "damp": 1}]})",
         "/frictions/0/groundMaterial"},
        {R"({"frictions": [{)" + good + R"(, "damp": 1, "groundSound": 3}]})",
         "/frictions/0/groundSound"},
    };
    test::TempDirectory dir;
    const auto path = dir.path() / "Vexa_GroundMaterials.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load() reads it.
        std::ofstream(path, std::ios::trunc) << c.text;
        try {
            Vexa_GroundMaterials::load(path);
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
        }
    }
}

}  // namespace
