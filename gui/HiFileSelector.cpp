/*
 * Offers *.hi files, passes the model's current file to the base selector and hands the chosen
 * path to the model; with a null model the path starts empty and OnFileChosen does nothing.
 */
#include "gui/HiFileSelector.h"

#include "scene/ModelRef.h"

HiFileSelector::HiFileSelector(const String& name, int xPos, int yPos, int w, int h, ModelRef* model)
    : FileSelector(name, xPos, yPos, w, h, model ? model->GetFile() : String()), m_model(model)
{
}

void HiFileSelector::SetupFilter(platform::FileDialog::Request& request) const
{
    request.filterDescription = "Hierarchy Files (*.hi)";
    request.filterPattern = "*.hi";
    request.defaultExtension = "hi";
}

void HiFileSelector::OnFileChosen(const String& path)
{
    if (m_model)
        m_model->SetFile(path);
}
