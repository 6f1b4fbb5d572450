#pragma once

// The owner of a render item that draws the item itself when the shader's
// "OwnerDraw" command runs, with the command's number.
class OwnerDrawable {
public:
    virtual void OwnerDraw(int number) = 0;
    virtual ~OwnerDrawable() = default;
};
