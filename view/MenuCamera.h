#pragma once

class Camera;

// The camera of the menus and of every screen drawn over them: the field's
// middle seen face on from 70 units away, with the lens the game keeps.
void AimMenuCamera(Camera& camera);
