// A small JSON reader for comparing the scenario player's dumps with expected ones.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> fields;
};

// Parses one JSON value that fills the whole text; none when it is not valid JSON.
std::optional<JsonValue> ParseJson(const std::string& text);

// Whether actual holds what expected says: objects compare only the fields that expected names
// (recursively); everything else must be equal.
bool JsonMatches(const JsonValue& expected, const JsonValue& actual);
