// Animation graph files: reading and checking them, every problem named by file and pointer.
#include "platform/anim/animation_graph.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace iron {

// Turns the JSON text of a graph into an immutable AnimationGraph, or into one message naming the
// file and the place of the first problem. Small checkers each validate one kind of value and
// throw; the builder calls them while it walks the document, and the parse function catches what
// they throw, so a half-built graph never gets out. The two lookups by name serve the builder's
// cross-checks and later users. They return pointers into the graph's own vectors, valid only
// while those vectors don't change.
const AnimationGraph::State* AnimationGraph::state(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Null when there is no such name; the builder relies on that both to spot duplicates and to
// reject references to undeclared parameters.
const AnimationGraph::Parameter* AnimationGraph::parameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

namespace {

using Json = nlohmann::json;

/// A problem at a JSON pointer; caught once at the top and turned into the message.
struct Problem : std::runtime_error {
    // The document root has an empty pointer, so its messages start with a bare colon. With the
    // file name in front, a problem reads like "a.json: /states/0/name: expected a non-empty
    // text".
    Problem(const std::string& pointer, const std::string& message)
        : std::runtime_error(pointer + ": " + message) {}
};

// Stops a misspelled optional key from silently leaving its default in place. The value must
// already be known to be an object, because iterators have keys only for objects; callers check
// that first.
void onlyKeys(const Json& j, const std::string& at, std::initializer_list<const char*> keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) {
            std::string list;
            // Builds the quoted list for the message: the keys from and to come out as "from",
            // "to".
            for (const char* k : keys)
                list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
            throw Problem(at + "/" + it.key(), "unknown key (expected " + list + ")");
        }
    }
}

// Hands back the same reference it was given, so a check can wrap an access without copying the
// JSON.
const Json& object(const Json& j, const std::string& at) {
    if (!j.is_object()) throw Problem(at, "expected an object");
    return j;
}

const Json& array(const Json& j, const std::string& at) {
    if (!j.is_array()) throw Problem(at, "expected an array");
    return j;
}

// Refusing empty text keeps an empty string free to mean "not given", as the controller reads an
// empty speed parameter.
std::string text(const Json& j, const std::string& at) {
    if (!j.is_string() || j.get<std::string>().empty())
        throw Problem(at, "expected a non-empty text");
    return j.get<std::string>();
}

float number(const Json& j, const std::string& at) {
    if (!j.is_number()) throw Problem(at, "expected a number");
    return j.get<float>();
}

bool flag(const Json& j, const std::string& at) {
    if (!j.is_boolean()) throw Problem(at, "expected true or false");
    return j.get<bool>();
}

// The order of the sections matters: states refer to parameters, and the entry and transitions
// refer to states, so each section is complete before anything looks names up in it. The order of
// keys in the file makes no difference.
AnimationGraph build(const Json& root) {
    AnimationGraph g;
    object(root, "");
    onlyKeys(root, "", {"parameters", "states", "entry", "transitions"});

    if (root.contains("parameters")) {
        const Json& ps = array(root["parameters"], "/parameters");
        for (size_t i = 0; i < ps.size(); ++i) {
            const std::string at = "/parameters/" + std::to_string(i);
            const Json& p = object(ps[i], at);
            onlyKeys(p, at, {"name", "type", "default"});
            AnimationGraph::Parameter out;
            if (!p.contains("name")) throw Problem(at, "a parameter needs a \"name\"");
            out.name = text(p["name"], at + "/name");
            // Checked before the parameter is added, so it can't find itself. Lookups return the
            // first match, which would leave a second one of the same name unreachable.
            if (g.parameter(out.name))
                throw Problem(at + "/name", "a second parameter called \"" + out.name + "\"");
            std::string type = p.contains("type") ? text(p["type"], at + "/type") : "bool";
            if (type == "bool")
                out.type = AnimationGraph::ParamType::Bool;
            else if (type == "float")
                out.type = AnimationGraph::ParamType::Float;
            else if (type == "int")
                out.type = AnimationGraph::ParamType::Int;
            else
                throw Problem(at + "/type", "expected \"bool\", \"float\" or \"int\"");
            if (p.contains("default")) {
                const std::string dat = at + "/default";
                if (out.type == AnimationGraph::ParamType::Bool)
                    out.defaultValue = flag(p["default"], dat) ? 1 : 0;
                else if (out.type == AnimationGraph::ParamType::Int) {
                    // Goes by how the number is written: 3 passes, while 3.0 is a floating-point
                    // value in JSON terms and is refused.
                    if (!p["default"].is_number_integer())
                        throw Problem(dat, "expected a whole number");
                    out.defaultValue = float(p["default"].get<int>());
                } else
                    out.defaultValue = number(p["default"], dat);
            }
            g.parameters.push_back(out);
        }
    }

    if (!root.contains("states")) throw Problem("", "a graph needs \"states\"");
    const Json& ss = array(root["states"], "/states");
    if (ss.empty()) throw Problem("/states", "a graph needs at least one state");
    for (size_t i = 0; i < ss.size(); ++i) {
        const std::string at = "/states/" + std::to_string(i);
        const Json& s = object(ss[i], at);
        onlyKeys(s, at, {"name", "clip", "length", "loop", "speed", "speedParameter"});
        AnimationGraph::State out;
        if (!s.contains("name")) throw Problem(at, "a state needs a \"name\"");
        out.name = text(s["name"], at + "/name");
        // Transitions use this name as a wildcard, so a state with it could never be told apart
        // from "any state".
        if (out.name == "*")
            throw Problem(at + "/name", "\"*\" means any state and cannot name one");
        if (g.state(out.name))
            throw Problem(at + "/name", "a second state called \"" + out.name + "\"");
        // A state called "Walk" without a clip of its own plays the clip "Walk".
        out.clip = s.contains("clip") ? text(s["clip"], at + "/clip") : out.name;
        if (s.contains("length")) {
            out.length = number(s["length"], at + "/length");
            // The controller divides by the length, so it can't be zero. The test runs after
            // conversion to float, which also catches a value such as 1e-50 that becomes 0 there.
            if (!(out.length > 0)) throw Problem(at + "/length", "must be more than 0 seconds");
        }
        if (s.contains("loop")) out.loop = flag(s["loop"], at + "/loop");
        if (s.contains("speed")) out.speed = number(s["speed"], at + "/speed");
        if (s.contains("speedParameter")) {
            out.speedParameter = text(s["speedParameter"], at + "/speedParameter");
            // The type matters as well as the name, because the controller multiplies the state's
            // speed by this parameter's value.
            const auto* p = g.parameter(out.speedParameter);
            if (!p || p->type != AnimationGraph::ParamType::Float)
                throw Problem(at + "/speedParameter",
                              "no float parameter called \"" + out.speedParameter + "\"");
        }
        g.states.push_back(out);
    }

    // The first state in the file is the default entry; front() is valid because an empty list was
    // refused above.
    g.entry = g.states.front().name;
    if (root.contains("entry")) {
        g.entry = text(root["entry"], "/entry");
        if (!g.state(g.entry)) throw Problem("/entry", "no state called \"" + g.entry + "\"");
    }

    if (root.contains("transitions")) {
        const Json& ts = array(root["transitions"], "/transitions");
        for (size_t i = 0; i < ts.size(); ++i) {
            const std::string at = "/transitions/" + std::to_string(i);
            const Json& t = object(ts[i], at);
            onlyKeys(t, at, {"from", "to", "when", "exitTime"});
            AnimationGraph::Transition out;
            if (!t.contains("from") || !t.contains("to"))
                throw Problem(at, "a transition needs \"from\" and \"to\"");
            out.from = text(t["from"], at + "/from");
            out.to = text(t["to"], at + "/to");
            // The wildcard is accepted only as a source; the target has to be a real state, since
            // the controller makes it the current one.
            if (out.from != "*" && !g.state(out.from))
                throw Problem(at + "/from", "no state called \"" + out.from + "\"");
            if (!g.state(out.to)) throw Problem(at + "/to", "no state called \"" + out.to + "\"");
            if (t.contains("exitTime")) {
                out.exitTime = number(t["exitTime"], at + "/exitTime");
                // A negative value is the mark for "no exit time", both in the check further down
                // and in the controller, so a file may not supply one.
                if (out.exitTime < 0) throw Problem(at + "/exitTime", "must be 0 or more");
            }
            if (t.contains("when")) {
                const Json& cs = array(t["when"], at + "/when");
                for (size_t k = 0; k < cs.size(); ++k) {
                    const std::string cat = at + "/when/" + std::to_string(k);
                    const Json& c = object(cs[k], cat);
                    onlyKeys(c, cat, {"parameter", "is", "greater", "less", "equals", "notEquals"});
                    if (!c.contains("parameter"))
                        throw Problem(cat, "a condition needs a \"parameter\"");
                    AnimationGraph::Condition cond;
                    cond.parameter = text(c["parameter"], cat + "/parameter");
                    const auto* p = g.parameter(cond.parameter);
                    if (!p)
                        throw Problem(cat + "/parameter",
                                      "no parameter called \"" + cond.parameter + "\"");
                    // Unknown keys are already refused, so two keys mean the parameter and exactly
                    // one test. A range such as above 1 and below 5 takes two conditions in the
                    // list, which must both hold.
                    if (c.size() != 2)
                        throw Problem(cat, "a condition has its \"parameter\" and one test");
                    if (p->type == AnimationGraph::ParamType::Bool) {
                        if (!c.contains("is"))
                            throw Problem(cat, "a condition on a bool says \"is\": true or false");
                        cond.test = flag(c["is"], cat + "/is") ? AnimationGraph::Test::IsTrue
                                                               : AnimationGraph::Test::IsFalse;
                    } else if (c.contains("is")) {
                        throw Problem(cat + "/is",
                                      "\"is\" is for bools; numbers use \"greater\", \"less\", "
                                      "\"equals\" or \"notEquals\"");
                    } else {
                        // The two arrays are matched by position, so they must keep the same
                        // order: "less" at index 1 selects Test::Less. The size check above
                        // ensures that just one key is found.
                        const char* keys[] = {"greater", "less", "equals", "notEquals"};
                        const AnimationGraph::Test tests[] = {
                            AnimationGraph::Test::Greater, AnimationGraph::Test::Less,
                            AnimationGraph::Test::Equals, AnimationGraph::Test::NotEquals};
                        for (int n = 0; n < 4; ++n)
                            if (c.contains(keys[n])) {
                                cond.test = tests[n];
                                cond.value = number(c[keys[n]], cat + "/" + keys[n]);
                            }
                    }
                    out.conditions.push_back(cond);
                }
            }
            // The controller treats an empty condition list as fulfilled, so without this check
            // such a transition would fire on the first frame it was considered.
            if (out.conditions.empty() && out.exitTime < 0)
                throw Problem(at, "a transition needs a \"when\" condition or an \"exitTime\"");
            // File order is kept because the controller takes the first transition that fits among
            // those of equal rank.
            g.transitions.push_back(out);
        }
    }
    return g;
}

}  // namespace

// Returns null on any problem, and writes the message only if the caller passed somewhere to put
// it; on success error is left untouched.
std::shared_ptr<const AnimationGraph> parseAnimationGraph(std::string_view textIn,
                                                          const std::string& file,
                                                          std::string* error) {
    // The last argument turns off parse exceptions, so malformed text comes back as a discarded
    // value and is tested for instead of caught.
    Json j = Json::parse(textIn.begin(), textIn.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = file + ": : not valid JSON";
        return nullptr;
    }
    try {
        return std::make_shared<const AnimationGraph>(build(j));
    } catch (const Problem& p) {
        if (error) *error = file + ": " + p.what();
    } catch (const Json::exception& e) {
        // A number out of float range and the like.
        if (error) *error = file + ": : " + e.what();
    }
    return nullptr;
}

// Reads the whole file first and uses the path as the file name in messages. An empty file opens
// normally and is then refused as invalid JSON.
std::shared_ptr<const AnimationGraph> loadAnimationGraph(const std::string& path,
                                                         std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open the animation graph file";
        return nullptr;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    return parseAnimationGraph(buf.str(), path, error);
}

}  // namespace iron
