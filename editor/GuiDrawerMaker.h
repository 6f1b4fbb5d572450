#pragma once
#include <functional>
#include <memory>

class QalGuiDrawerBase;
class Sprite;
class WindowStack;

// How an editor view gets the drawer of its GUI: the editor hands its own
// drawer's Create here, a test another drawer. A view without a maker, or
// whose maker gives null, runs without GUI.
struct GuiDrawerMaker {
    // A new drawer over the stack; null on failure.
    std::function<std::unique_ptr<QalGuiDrawerBase>(WindowStack*)> create;
    // The pointer sprite of a drawer that `create` made; null when it has
    // none.
    std::function<Sprite*(QalGuiDrawerBase&)> cursor;
};
