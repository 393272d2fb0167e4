/*
 * Reads the settings dialog from its scene file for the caller.
 */
#include "Classes/GameDialog/SettingDialogCreator.h"

SettingDialog* SettingDialogCreator::createLayer() {
    return engine::SceneFile::readAs<SettingDialog>(SettingDialog::kSceneFile);
}
