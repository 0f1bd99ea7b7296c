#include "tanitor/DkNotify2024.h"

TDkNotify2024::TDkNotify2024(TComponent *AOwner) : QObject(nullptr), TComponent(AOwner) {}

TDkNotify2024::~TDkNotify2024() { Destroying(); }

void TDkNotify2024::Notify(const QString &Title, const QString &Mesaj, const QString &ID, int Delay,
                           TColor AStartColor, TColor AEndColor, bool ShowPopup, const QString &SoundRES) {
  if (OnNotify)
    OnNotify(Title, Mesaj, ID, Delay, AStartColor, AEndColor, ShowPopup, SoundRES);
}
