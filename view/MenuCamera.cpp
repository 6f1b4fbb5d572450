/*
 * Overwrites the caller's camera with a fixed lens and pose.
 */
#include "view/MenuCamera.h"

#include "core/Vector3.h"
#include "render/Camera.h"

void AimMenuCamera(Camera& camera)
{
    camera.SetFov(57.5f);
    camera.SetNear(1.0f);
    camera.SetFar(800.0f);
    camera.SetPosition(Vector3(39.0f, 37.0f, 70.0f));
    // The target shares the eye's x and y, so the view runs straight along -z.
    camera.LookAt(Vector3(39.0f, 37.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
}
