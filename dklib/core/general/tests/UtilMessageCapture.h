#pragma once
// Captures the information and error boxes of the general component's utilities while it
// lives: the texts, the message kinds and the controls they were shown at.
#include "dklib/core/general/DkGenelU.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace DkGenelTest {

class TMessageCapture {
public:
  TMessageCapture() {
    DkGenelUtilHooks().MesajBilgi = [this](TDkGenelCmp *, const QString &M, int Kind, QWidget *C) {
      Messages << M;
      Kinds << Kind;
      Controls << C;
    };
    DkGenelUtilHooks().MesajHata = [this](TDkGenelCmp *, const QString &M) { Errors << M; };
  }
  ~TMessageCapture() {
    DkGenelUtilHooks().MesajBilgi = nullptr;
    DkGenelUtilHooks().MesajHata = nullptr;
  }
  TMessageCapture(const TMessageCapture &) = delete;
  TMessageCapture &operator=(const TMessageCapture &) = delete;

  QStringList Messages, Errors;
  QList<int> Kinds;
  QList<QWidget *> Controls;
};

} // namespace DkGenelTest
