// Material files: reading them, with every problem named by file and JSON pointer.
#include "platform/visual/material.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace iron {

namespace {

using Json = nlohmann::json;

// Returns false in every case, so a reader returning bool can report a problem and leave in one
// statement; parseMaterial ignores the result and returns null itself. A null error is allowed and
// drops the message. A green of 2 in sand.json gives "sand.json: /color/1: must be from 0 to 1".
bool fail(std::string* error, const std::string& file, const std::string& pointer,
          const std::string& message) {
    if (error) *error = file + ": " + pointer + ": " + message;
    return false;
}

bool readColor(const Json& j, const std::string& file, const std::string& pointer, Color& out,
               std::string* error) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        return fail(error, file, pointer,
                    "expected a colour: an array of 3 or 4 numbers from 0 to 1");
    // Alpha starts at 1, so a three-number colour comes out opaque: [0.8, 0.7, 0.5] becomes (0.8,
    // 0.7, 0.5, 1).
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = pointer + "/" + std::to_string(i);
        if (!j[i].is_number()) return fail(error, file, at, "expected a number");
        double d = j[i].get<double>();
        // Written as a negated range so that a NaN, which fails both comparisons, is refused as
        // well.
        if (!(d >= 0 && d <= 1)) return fail(error, file, at, "must be from 0 to 1");
        v[i] = float(d);
    }
    // Assigned last, so a colour with a bad element leaves out as it was.
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace

std::shared_ptr<const Material> parseMaterial(std::string_view text, const std::string& file,
                                              std::string* error) {
    // With exceptions turned off, bad text comes back as a discarded value instead of a throw.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        fail(error, file, "", "not valid JSON");
        return nullptr;
    }
    if (!j.is_object()) {
        fail(error, file, "",
             "expected an object with \"color\", \"texture\", \"skyTop\" or \"skyBottom\"");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    // These record which sky colours the file gave. The value alone cannot tell, since a file may
    // ask for white, which is also the default.
    bool top = false, bottom = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const std::string at = "/" + key;
        if (key == "color") {
            if (!readColor(*it, file, at, m->color, error)) return nullptr;
        } else if (key == "skyTop") {
            if (!readColor(*it, file, at, m->skyTop, error)) return nullptr;
            top = true;
        } else if (key == "skyBottom") {
            if (!readColor(*it, file, at, m->skyBottom, error)) return nullptr;
            bottom = true;
        } else if (key == "texture") {
            if (!it->is_string()) {
                fail(error, file, at, "expected a picture path");
                return nullptr;
            }
            m->texture = it->get<std::string>();
        } else {
            fail(error, file, at,
                 "unknown key (a material has \"color\", \"texture\", \"skyTop\", \"skyBottom\")");
            return nullptr;
        }
    }
    // Filled in after the loop because the sky keys may come before or after "color". A file with
    // just "color" [0.2, 0.4, 0.6] gets that colour at both ends of the gradient.
    if (!top) m->skyTop = m->color;
    if (!bottom) m->skyBottom = m->color;
    return m;
}

std::shared_ptr<const Material> loadMaterial(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open the material file";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until the call returns, which is long enough for the view
    // parseMaterial takes, as the material keeps its own copy of the texture path.
    return parseMaterial(text.str(), path, error);
}

}  // namespace iron
