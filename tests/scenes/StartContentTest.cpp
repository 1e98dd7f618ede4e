// What the start scene reads besides its panels: the prices, the roster with its cars' names
// and properties, the palettes; and the checks the scene makes of its panels as a whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"
#include "scenes/BuildScenes.h"
#include "scenes/CarAssembler.h"
#include "scenes/Economy.h"
#include "scenes/GarageContent.h"
#include "tests/support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// An ofstream does not create folders, so the parents are made first; text already in the file is
// replaced, not added to.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Takes the whole file as one string, line breaks included, so that after an edit the rest goes
// back as it was.
std::string read(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// Reads the prices as for three cars and two levels, so a text passed here needs exactly three car
// prices and two level prices.
scenes::Economy economyFrom(const std::string& json) {
    return scenes::Economy::read(engine::ContentDocument::parse(json, "economy.json").root(), 3, 2);
}

TEST(Economy, TheShippedPricesStartFreeRiseAndLetTheStartingBalanceBuyTheSecondCar) {
    const int cars = static_cast<int>(scenes::GarageContent::load().cars.size());
    const scenes::Economy e = scenes::Economy::load(cars, scenes::levelCount);
    EXPECT_EQ(e.cars.front(), 0);
    EXPECT_LE(e.cars[1], 10000);
    EXPECT_EQ(e.paint.front(), 0);
    EXPECT_EQ(e.levels.front(), 0.0f);
    // Each price is compared with the one before it, hence the start at 1; two equal prices fail
    // as well.
    for (std::size_t i = 1; i < e.cars.size(); ++i) EXPECT_GT(e.cars[i], e.cars[i - 1]) << i;
    for (std::size_t i = 1; i < e.levels.size(); ++i) EXPECT_GT(e.levels[i], e.levels[i - 1]);
    for (int price : e.tint) EXPECT_GT(price, 0) << "no tint is free";
}

TEST(Economy, RefusesAListOfTheWrongLengthANegativePriceAndPartCoins) {
    // The valid remainder of every text below. Each case puts its own cars list in front and a
    // closing brace behind, so only one thing in a refused text is wrong.
    const std::string good = R"("paint": [0, 1, 2, 3, 4, 5, 6, 7], "tint": [1, 1, 1, 1, 1, 1, 1, 1],
                                "levels": [0, 2.5])";
    struct Case {
        std::string json;
        const char* pointer;
    };
    // A list of the wrong length is refused at the list itself, "/cars", a bad price at its place
    // counted from zero: the -1 in [0, -1, 2] is "/cars/1". An unknown key is refused at its own
    // name.
    for (const Case& c : {Case{R"({"cars": [0, 1], )" + good + "}", "/cars"},
                          Case{R"({"cars": [0, -1, 2], )" + good + "}", "/cars/1"},
                          Case{R"({"cars": [0, 1.5, 2], )" + good + "}", "/cars/1"},
                          Case{R"({"cars": [0, 1, 2], "bonus": 1, )" + good + "}", "/bonus"}}) {
        SCOPED_TRACE(c.json);
        try {
            economyFrom(c.json);
            // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        }
    }
    // Shows that the refusals above do not come from the shared remainder. It also pins that a
    // level price may have a fraction, which a car price may not.
    EXPECT_EQ(economyFrom(R"({"cars": [0, 1, 2], )" + good + "}").levels[1], 2.5f);
}

TEST(GarageContent, TheRosterCarsShowTheirNamesAndMeasuredFiguresAndThePaletteFollows) {
    const scenes::GarageContent g = scenes::GarageContent::load();
    ASSERT_EQ(g.cars.size(), static_cast<std::size_t>(scenes::rosterSize));
    EXPECT_EQ(g.cars[0].file, scenes::carFile(0));
    EXPECT_EQ(g.cars[0].name, "Redline");
    EXPECT_EQ(g.paint.size(), g.cars.size());
    EXPECT_EQ(g.tint.size(), 8u);

    // Invented figures chosen for their rounding: 182.4 shows as 182 and 17.6 as 18. 6.25 is exact
    // in binary and lies halfway, and it goes to the even digit, 6.2.
    scenes::CarProperties figures;
    figures.topSpeed = 182.4f;
    figures.acceleration = 6.25f;
    figures.grip = 0.93f;
    figures.drift = 17.6f;
    const scenes::RosterCar rows = scenes::propertyRows("cars/a.json", "Kestrel", figures);
    EXPECT_EQ(rows.topSpeed, "TOP SPEED  182 km/h");
    EXPECT_EQ(rows.acceleration, "0-100 KM/H  6.2 s");
    EXPECT_EQ(rows.grip, "GRIP  0.93 g");
    EXPECT_EQ(rows.drift, "DRIFT  18 deg");
}

// The shipped content in a directory of its own, with one file changed.
struct Edit {
    // Also becomes the test's name once spaces and punctuation are dropped, so it must stay unique
    // without them.
    const char* what;
    const char* file;
    // Must occur in the file; only its first occurrence is replaced.
    const char* from;
    const char* to;
    const char* pointerEnd;  // the refused value's pointer ends so
};

class StartSceneRefuses : public ::testing::TestWithParam<Edit> {};

TEST_P(StartSceneRefuses, NamingTheFileAndBuildingNothing) {
    const Edit& edit = GetParam();
    test::TempDirectory dir;
    fs::copy(engine::contentDirectory(), dir.path(), fs::copy_options::recursive);
    const fs::path file = dir.path() / edit.file;
    std::string text = read(file);
    const auto at = text.find(edit.from);
    // Stops here when the shipped file no longer holds the text to change; replacing at npos would
    // throw out_of_range instead of saying which text is gone.
    ASSERT_NE(at, std::string::npos) << edit.from;
    write(file, text.replace(at, std::string(edit.from).size(), edit.to));
    engine::setContentDirectory(dir.path());

    test::TempDirectory data;
    // Declared after its directory and before the runtime, so it is destroyed between them: the
    // runtime goes first, while the store still exists.
    engine::ProgressStore store(data.path());
    engine::ProgressStore::setCurrent(&store);
    engine::Runtime rt;
    scenes::registerScenes(rt);
    try {
        rt.loadSceneNow(scenes::startSceneIndex);
        // FAIL returns from the test, so the checks below the try run only after a refusal.
        FAIL() << edit.what << ": loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(e.file().find(edit.file), std::string::npos) << e.what();
        const std::string pointer = e.pointer();
        // Only the end is compared, so a widget may move within its panel's list without breaking
        // the case.
        EXPECT_EQ(pointer.substr(pointer.size() - std::string(edit.pointerEnd).size()),
                  edit.pointerEnd)
            << e.what();
    }
    EXPECT_EQ(rt.find("MainMenu_"), nullptr);
    // A first start stores a quality level, so a missing key shows that the refused load wrote
    // none.
    EXPECT_FALSE(store.hasKey("QualitySettings"));
}

// The last edit removes the leading 0, which leaves the list one price short; the refusal
// therefore names the list and not its first price.
INSTANTIATE_TEST_SUITE_P(
    Edits, StartSceneRefuses,
    ::testing::Values(Edit{"a name another panel file uses", "ui/start_levels.json",
                           R"("name": "BackButton")", R"("name": "PlayButton")", "/name"},
                      Edit{"a sensitivity slider that reaches 0", "ui/start_settings.json",
                           R"("minValue": 0.1)", R"("minValue": 0)", "/minValue"},
                      Edit{"a dead-zone slider past what the steering takes",
                           "ui/start_settings.json", R"("maxValue": 0.5)", R"("maxValue": 0.9)",
                           "/maxValue"},
                      Edit{"a field's widget missing", "ui/start_garage.json",
                           R"("name": "Totalamount")", R"("name": "Price")", "/widgets"},
                      Edit{"a level price missing", "economy.json", "[0, 5000, 10000,",
                           "[5000, 10000,", "/levels"}),
    [](const ::testing::TestParamInfo<Edit>& param) {
        // GoogleTest allows no spaces or hyphens in a test name: "a level price missing" becomes
        // "alevelpricemissing".
        std::string name;
        for (const char* c = param.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace
