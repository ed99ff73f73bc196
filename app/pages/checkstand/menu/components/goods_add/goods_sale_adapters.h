#pragma once
// What the goods dialogs ask of the sale state that it does not offer as one
// operation yet, built on its public fields and the menu cache: replacing or
// removing the line being edited.

class QWidget;

namespace kelo {

class CheckStandNotifier;

// Replaces the line being edited by the goods being configured, or removes
// it; the dialog of `from` closes when it worked.
void editConfiguredLine(CheckStandNotifier& sale, bool isDelete, const QWidget* from);

}  // namespace kelo
