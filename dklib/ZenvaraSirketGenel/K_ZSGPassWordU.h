#pragma once
// TK_ZSGPasswordF: the first generation's login form: a dialog titled "Kullanıcı Girişi" with "Tamam",
// "Vazgeç", "Sunucu Ayarları", the help button and the Firebird hint.
#include "dklib/ZenvaraSirketGenel/K_ZSGPasswordBaseU.h"

class TK_ZSGPasswordF : public TK_ZSGPasswordBaseF {
  Q_OBJECT
public:
  explicit TK_ZSGPasswordF(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TK_ZSGPasswordF"); }
};
