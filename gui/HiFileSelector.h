#pragma once
#include "gui/FileSelector.h"

class ModelRef;

// Chooses a hierarchy file for a bound model reference.
class HiFileSelector : public FileSelector {
public:
    HiFileSelector(const String& name, int x, int y, int width, int height, ModelRef* model);
    void SetupFilter(platform::FileDialog::Request& request) const override;
    // The model reference takes the file (and loads it when it is set to).
    void OnFileChosen(const String& path) override;

private:
    ModelRef* m_model;
};
