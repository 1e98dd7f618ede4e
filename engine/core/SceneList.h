#pragma once
// The scenes of the build by index; each index has a name and an assembler that builds the
// scene's objects from content.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneList {
public:
    using Assembler = std::function<void()>;

    int add(std::string name, Assembler assembler) {
        scenes_.push_back({std::move(name), std::move(assembler)});
        return static_cast<int>(scenes_.size()) - 1;
    }
    int count() const { return static_cast<int>(scenes_.size()); }
    bool has(int index) const { return index >= 0 && index < count(); }
    const std::string& name(int index) const {
        return scenes_.at(static_cast<std::size_t>(index)).name;
    }
    const Assembler& assembler(int index) const {
        return scenes_.at(static_cast<std::size_t>(index)).assembler;
    }
    std::optional<int> indexOf(std::string_view name) const {
        for (int i = 0; i < count(); ++i) {
            if (scenes_[static_cast<std::size_t>(i)].name == name) return i;
        }
        return std::nullopt;
    }

private:
    struct Entry {
        std::string name;
        Assembler assembler;
    };
    std::vector<Entry> scenes_;
};

}  // namespace engine
