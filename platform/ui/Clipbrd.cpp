/*
 * Reads and writes the text of Qt's clipboard, and without a GUI application answers with an empty
 * text or false and ignores writes.
 */
#include "platform/ui/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// The cast gives null for a plain QCoreApplication and for no application at all, so the callers
// test the result.
QClipboard *SystemClipboard() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }
} // namespace

QString TClipboard::AsText() const {
  QClipboard *C = SystemClipboard();
  return C ? C->text() : QString();
}

void TClipboard::SetAsText(const QString &AValue) {
  if (QClipboard *C = SystemClipboard())
    C->setText(AValue);
}

bool TClipboard::HasText() const {
  QClipboard *C = SystemClipboard();
  const QMimeData *M = C ? C->mimeData() : nullptr;
  return M && M->hasText();
}

void TClipboard::Clear() {
  if (QClipboard *C = SystemClipboard())
    C->clear();
}

TClipboard *Clipboard() {
  static TClipboard GClipboard;
  return &GClipboard;
}
