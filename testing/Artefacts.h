#pragma once
// Pictures of what a GUI test drove, kept as test artefacts.
#include <QString>

class QPixmap;

namespace Testing {

// Saves the picture as a PNG named AName in the current test's program folder and, when
// MISAFIRA_ARTIFACTS is set, in that folder too. Returns the path in the program folder,
// "" when the picture could not be written there.
QString SaveArtefact(const QPixmap &APicture, const QString &AName);

} // namespace Testing
