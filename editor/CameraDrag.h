#pragma once

class Camera;
class InputState;

// The editing views' mouse camera: the left button held over the view (not
// over the side panels) turns the camera by the mouse's movement, the right
// button moves it along its own axes. Only a button held since the last
// frame drags: the travel of the frame a click goes down (the pointer
// brought to where the designer clicks) turns nothing.
void DragCamera(Camera& camera, const InputState& input);
