#pragma once
// What the platform does outside the game's own widgets (vibration, sounds,
// ads, links ...), told to listeners such as the console as "KIND DETAIL".
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Events {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    using Listener = std::function<void(std::string_view kind, std::string_view detail)>;
    static void Emit(std::string_view kind, std::string_view detail);
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

}  // namespace engine
