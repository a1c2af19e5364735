// Runs every script of tests/scenarios through the player and compares it with its expected output.
//
// NAME.play is the script and NAME.expected its output, line by line. An expected line that is a
// JSON object names only the fields that matter to the behaviour; the dump must have them with
// these values and may have more. Any other line must be equal. When NAME.err exists the script
// must fail with status 2 and that text on standard error. Each script runs through the player's
// own entry point exactly as `vestrum-play tests/scenarios/NAME.play` runs it, its header lines
// ("# size: W H", "# file: {dir}/NAME") read by the player.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenario.h"
#include "support/json_value.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(VESTRUM_SCENARIO_DIR)) {
        if (entry.path().extension() == ".play") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Each script has a data folder of its own, so that the drafts and lock records of scripts run at
// the same time never meet, and reads times in UTC, so that the times it prints are fixed.
class Scenario : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        m_data = fs::temp_directory_path() /
                 ("vestrum-scenario-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(m_data);
        fs::create_directories(m_data);
        ::setenv("XDG_DATA_HOME", m_data.c_str(), 1);
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(m_data, error);
    }
    fs::path m_data;
};

TEST_P(Scenario, MatchesExpectedOutput) {
    const fs::path dir = VESTRUM_SCENARIO_DIR;
    std::istringstream noInput;
    std::ostringstream out;
    std::ostringstream err;
    const int status = PlayMain({(dir / (GetParam() + ".play")).string()}, noInput, out, err);

    const fs::path errPath = dir / (GetParam() + ".err");
    if (fs::exists(errPath)) {
        EXPECT_EQ(status, 2);
        EXPECT_EQ(err.str(), ReadFile(errPath));
    } else {
        ASSERT_EQ(status, 0) << err.str();
    }

    const fs::path expectedPath = dir / (GetParam() + ".expected");
    ASSERT_TRUE(fs::exists(expectedPath) || fs::exists(errPath)) << "no " << expectedPath;
    const auto expected = SplitLines(fs::exists(expectedPath) ? ReadFile(expectedPath) : "");
    const auto actual = SplitLines(out.str());
    ASSERT_EQ(expected.size(), actual.size()) << "output:\n" << out.str();
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto want = expected[i].rfind('{', 0) == 0 ? ParseJson(expected[i]) : std::nullopt;
        if (want) {
            const auto got = ParseJson(actual[i]);
            ASSERT_TRUE(got) << "line " << i + 1 << " is not JSON: " << actual[i];
            EXPECT_TRUE(JsonMatches(*want, *got))
                << "line " << i + 1 << "\n  expected: " << expected[i]
                << "\n  actual:   " << actual[i];
        } else {
            EXPECT_EQ(expected[i], actual[i]) << "line " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, testing::ValuesIn(ScenarioNames()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

}  // namespace
