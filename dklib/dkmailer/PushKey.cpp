#include "dklib/dkmailer/PushKey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

namespace PushKey {

std::function<void(unsigned)> PushKeyBekle = [](unsigned AMs) {
  QElapsedTimer T;
  T.start();
  do
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  while (T.elapsed() < qint64(AMs));
};

namespace {

// Whether the sender holds Shift, Ctrl and Alt down.
bool GShift = false, GCtrl = false, GAlt = false;

Qt::KeyboardModifiers Degistiriciler() {
  Qt::KeyboardModifiers M;
  if (GShift)
    M |= Qt::ShiftModifier;
  if (GCtrl)
    M |= Qt::ControlModifier;
  if (GAlt)
    M |= Qt::AltModifier;
  return M;
}

void Gonder(QEvent::Type ATur, int AKey, Qt::KeyboardModifiers AMod, const QString &AText) {
  if (QWidget *W = QApplication::focusWidget())
    QCoreApplication::postEvent(W, new QKeyEvent(ATur, AKey, AMod, AText));
}

// One key: down, wait, up, wait.
void Bas(int AKey, const QString &AText = QString(), Qt::KeyboardModifiers AEk = {}) {
  const Qt::KeyboardModifiers M = Degistiriciler() | AEk;
  Gonder(QEvent::KeyPress, AKey, M, AText);
  PushKeyBekle(50);
  Gonder(QEvent::KeyRelease, AKey, M, AText);
  PushKeyBekle(50);
}

void DegistiriciBas(int AKey, bool &AFlag) {
  AFlag = true;
  Gonder(QEvent::KeyPress, AKey, Degistiriciler(), QString());
}

void DegistiriciBirak(int AKey, bool &AFlag) {
  AFlag = false;
  Gonder(QEvent::KeyRelease, AKey, Degistiriciler(), QString());
}

// The key of a character: letters and digits their own key, anything else its code.
int KarakterTusu(QChar C) {
  if (C.isLetter() && C.unicode() < 0x80)
    return Qt::Key_A + (C.toUpper().unicode() - 'A');
  if (C.isDigit())
    return Qt::Key_0 + (C.unicode() - '0');
  if (C == QLatin1Char(' '))
    return Qt::Key_Space;
  return C.toUpper().unicode();
}

// A character typed as it is; with Ctrl or Alt held it carries no text of its own.
void Yaz(QChar C) {
  QString Metin(C);
  if (GShift)
    Metin = Metin.toUpper();
  if (GCtrl || GAlt)
    Metin.clear();
  Bas(KarakterTusu(C), Metin);
}

void ShiftIleYaz(QChar C) {
  const bool Tutuluyor = GShift;
  if (!Tutuluyor)
    DegistiriciBas(Qt::Key_Shift, GShift);
  Yaz(C);
  if (!Tutuluyor)
    DegistiriciBirak(Qt::Key_Shift, GShift);
}

bool ShiftliKarakter(QChar C) {
  static const QString Liste = QStringLiteral("!#$&'()*:<>?@_|");
  return Liste.contains(C) || (C >= QLatin1Char('A') && C <= QLatin1Char('Z'));
}

// The matching closing bracket of the group that opens at AFrom (same kind nests).
qsizetype GrupSonu(const QString &AKeys, qsizetype AFrom) {
  const QChar Ac = AKeys.at(AFrom), Kapa = Ac == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char('}');
  if (Ac == QLatin1Char('{') && AFrom + 2 < AKeys.size() && AKeys.at(AFrom + 1) == Kapa && AKeys.at(AFrom + 2) == Kapa)
    return AFrom + 2;
  int Derinlik = 0;
  for (qsizetype I = AFrom; I < AKeys.size(); ++I) {
    if (AKeys.at(I) == Ac)
      ++Derinlik;
    else if (AKeys.at(I) == Kapa && --Derinlik == 0)
      return I;
  }
  return AKeys.size();
}

struct TTusAdi {
  const char *Ad;
  int Tus;
};

} // namespace

void PushKeyName(const QString &Name) {
  QString Ad = Name.toUpper();
  int Sayi = 1;
  const qsizetype Bosluk = Name.lastIndexOf(QLatin1Char(' '));
  if (Bosluk > 0) {
    Ad = Name.left(Bosluk).toUpper();
    bool Ok = false;
    Sayi = Name.mid(Bosluk + 1).toInt(&Ok);
    if (!Ok)
      Sayi = 1;
  }
  static const TTusAdi Adlar[] = {
      {"BACKSPACE", Qt::Key_Backspace}, {"BS", Qt::Key_Backspace},     {"BKSP", Qt::Key_Backspace},
      {"BREAK", Qt::Key_Pause},         {"CAPSLOCK", Qt::Key_CapsLock}, {"CAPS", Qt::Key_CapsLock},
      {"DELETE", Qt::Key_Delete},       {"DEL", Qt::Key_Delete},        {"DOWN", Qt::Key_Down},
      {"UP", Qt::Key_Up},               {"LEFT", Qt::Key_Left},         {"RIGHT", Qt::Key_Right},
      {"END", Qt::Key_End},             {"HOME", Qt::Key_Home},         {"ENTER", Qt::Key_Return},
      {"RETURN", Qt::Key_Return},       {"ESCAPE", Qt::Key_Escape},     {"ESC", Qt::Key_Escape},
      {"FORMFEED", Qt::Key_Clear},      {"FF", Qt::Key_Clear},          {"HELP", Qt::Key_Help},
      {"INSERT", Qt::Key_Insert},       {"INS", Qt::Key_Insert},        {"NUMLOCK", Qt::Key_NumLock},
      {"PGDN", Qt::Key_PageDown},       {"PAGEDOWN", Qt::Key_PageDown}, {"NEXT", Qt::Key_PageDown},
      {"PGUP", Qt::Key_PageUp},         {"PAGEUP", Qt::Key_PageUp},     {"PRIOR", Qt::Key_PageUp},
      {"PRINTSCREEN", Qt::Key_Print},   {"PRTSC", Qt::Key_Print},       {"SCROLLLOCK", Qt::Key_ScrollLock},
      {"SCRLK", Qt::Key_ScrollLock},    {"TAB", Qt::Key_Tab}};
  for (int N = 0; N < Sayi; ++N) {
    if (Ad == QLatin1String("SLEEP")) {
      PushKeyBekle(unsigned(Sayi) * 1000);
      return;
    }
    bool Bulundu = false;
    for (const TTusAdi &T : Adlar)
      if (Ad == QLatin1String(T.Ad)) {
        Bas(T.Tus, T.Tus == Qt::Key_Return ? QStringLiteral("\r") : T.Tus == Qt::Key_Tab ? QStringLiteral("\t") : QString());
        Bulundu = true;
        break;
      }
    if (Bulundu)
      continue;
    if (Ad == QLatin1String("BELL")) {
      QApplication::beep();
    } else if (Ad == QLatin1String("LINEFEED") || Ad == QLatin1String("LF")) {
      Bas(Qt::Key_Enter, QStringLiteral("\n"));
    } else if (Ad == QLatin1String("NEWLINE") || Ad == QLatin1String("NL")) {
      Bas(Qt::Key_Return, QStringLiteral("\r"));
      Bas(Qt::Key_Enter, QStringLiteral("\n"));
    } else if (Ad.size() >= 2 && Ad.at(0) == QLatin1Char('F') && Ad.mid(1).toInt() >= 1 && Ad.mid(1).toInt() <= 24) {
      Bas(Qt::Key_F1 + Ad.mid(1).toInt() - 1);
    } else if (Ad.size() == 7 && Ad.startsWith(QLatin1String("NUMPAD")) && Ad.at(6).isDigit()) {
      Bas(Qt::Key_0 + (Ad.at(6).unicode() - '0'), QString(Ad.at(6)), Qt::KeypadModifier);
    } else if (Ad == QLatin1String("NUMPADMULTIPLY") || Ad == QLatin1String("NUMPAD*")) {
      Bas(Qt::Key_Asterisk, QStringLiteral("*"), Qt::KeypadModifier);
    } else if (Ad == QLatin1String("NUMPADADD") || Ad == QLatin1String("NUMPAD+")) {
      Bas(Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier);
    } else if (Ad == QLatin1String("NUMPADSUBTRACT") || Ad == QLatin1String("NUMPAD-")) {
      Bas(Qt::Key_Minus, QStringLiteral("-"), Qt::KeypadModifier);
    } else if (Ad == QLatin1String("NUMPADDECIMAL") || Ad == QLatin1String("NUMPAD.")) {
      Bas(Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier);
    } else if (Ad == QLatin1String("NUMPADDIVIDE") || Ad == QLatin1String("NUMPAD/")) {
      Bas(Qt::Key_Slash, QStringLiteral("/"), Qt::KeypadModifier);
    } else if (Ad.size() == 1 && QStringLiteral("~!@#$%^&*()_+|{}':?><").contains(Ad.at(0))) {
      ShiftIleYaz(Ad.at(0));
    } else {
      // Anything else: the text before the count as a key string.
      PushKeys(Bosluk > 0 ? Name.left(Bosluk) : Name);
    }
  }
}

void PushKeys(const QString &Keys) {
  GShift = GCtrl = GAlt = false;
  // The string's own reading; a group of a modifier reads its content the same way
  // without releasing the held modifiers.
  std::function<void(const QString &)> Oku = [&Oku](const QString &K) {
    for (qsizetype I = 0; I < K.size(); ++I) {
      const QChar C = K.at(I);
      if (C == QLatin1Char('~')) {
        Bas(Qt::Key_Return, QStringLiteral("\r"));
      } else if (C == QLatin1Char('+') || C == QLatin1Char('^') || C == QLatin1Char('%')) {
        bool &Bayrak = C == QLatin1Char('+') ? GShift : C == QLatin1Char('^') ? GCtrl : GAlt;
        const int Tus = C == QLatin1Char('+') ? Qt::Key_Shift : C == QLatin1Char('^') ? Qt::Key_Control : Qt::Key_Alt;
        if (I + 1 >= K.size())
          break;
        const QChar S = K.at(I + 1);
        if (S == QLatin1Char('(') || S == QLatin1Char('{')) {
          const qsizetype Son = GrupSonu(K, I + 1);
          const QString Grup = K.mid(I + 2, Son - I - 2);
          const bool Tutuluyor = Bayrak;
          if (!Tutuluyor)
            DegistiriciBas(Tus, Bayrak);
          if (S == QLatin1Char('{'))
            PushKeyName(Grup);
          else
            Oku(Grup);
          DegistiriciBirak(Tus, Bayrak);
          I = Son;
        } else {
          if (C == QLatin1Char('+')) {
            ShiftIleYaz(S);
          } else {
            const bool Tutuluyor = Bayrak;
            if (!Tutuluyor)
              DegistiriciBas(Tus, Bayrak);
            Yaz(S);
            if (!Tutuluyor)
              DegistiriciBirak(Tus, Bayrak);
          }
          ++I;
        }
      } else if (C == QLatin1Char('{')) {
        // "{}}" is the closing brace itself.
        qsizetype Son = K.indexOf(QLatin1Char('}'), I + 1);
        if (Son == I + 1 && I + 2 < K.size() && K.at(I + 2) == QLatin1Char('}'))
          Son = I + 2;
        if (Son < 0)
          Son = K.size();
        PushKeyName(K.mid(I + 1, Son - I - 1));
        I = Son;
      } else if (ShiftliKarakter(C)) {
        ShiftIleYaz(C);
      } else {
        Yaz(C);
      }
    }
  };
  Oku(Keys);
  if (GShift)
    DegistiriciBirak(Qt::Key_Shift, GShift);
  if (GCtrl)
    DegistiriciBirak(Qt::Key_Control, GCtrl);
  if (GAlt)
    DegistiriciBirak(Qt::Key_Alt, GAlt);
}

} // namespace PushKey
