#pragma once
// Complete invoices of every shape the writer knows, for the section, schema and reader
// tests, and the schema check with xmllint.
#include "dklib/edoc/ubl/DkUBL.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace UBLTest {

// The shapes: "ticari", "temel_iskonto_doviz", "earsiv", "earsiv_internet", "kamu",
// "ihracat", "yolcuberaber", "sgk", "tevkifat", "tevkifat_iade", "siparis_irsaliye",
// "mustahsil".
QStringList ShapeNames();
// Empties the writer, sets the integrator kind and fills a complete document of the
// shape (every date and number filled).
void FillShape(TDkUBL &U, const QString &AShape, DkEGenelU::TEF_IntegratorType AKind);

// The text with one placeholder element of another namespace inside ext:ExtensionContent.
QString WithPlaceholder(const QString &AText);
// The folder of the main schemas.
QString SchemaDir();
// xmllint's validity errors for each document (name -> the error lines, empty when it
// validates); one run of xmllint for the whole batch. A missing xmllint fails the test.
QMap<QString, QStringList> Validate(const QMap<QString, QString> &ADocuments, const QString &ASchemaFile);
// With UBL_SAMPLE_DIR set, writes the document as "<dir>/<name>.xml".
void WriteSample(const QString &AName, const QString &AText);

} // namespace UBLTest
