#pragma once

// What the menu asks of the application view: set by the menu's screens,
// read and cleared by the view every frame.
struct MenuRequests {
    // New display settings: the view is rebuilt, so this one stays set.
    bool apply = false;
    // The level file the menu names: play it, or open it in the editor.
    bool start = false;
    bool editor = false;
    bool exit = false;
    // The first frame applies the volumes.
    bool volumesChanged = true;
    bool sensitivityChanged = false;
    // Leave the running game, continue the saved one, save the running one.
    bool abort = false;
    bool load = false;
    bool save = false;
};
