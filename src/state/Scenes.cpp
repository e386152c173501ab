/*
 * Finds a scene by exact, case-sensitive name; an unknown name gives nullopt.
 */
#include "state/Scenes.h"

std::optional<Scenes> SceneFromName(std::string_view name) {
    for (Scenes s : kAllScenes)
        if (SceneName(s) == name) return s;
    return std::nullopt;
}
