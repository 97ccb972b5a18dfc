#ifndef QTX_QT_JSON_TEXT_H
#define QTX_QT_JSON_TEXT_H

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

// What Qt's own writer makes of an object, compact: the bytes the compact writer must match.
inline QByteArray qtText(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The writer's text as the bytes Qt would have written, and as the text the getters
// read back from them.
inline void expectSame(const QByteArray& expected, const QString& written)
{
    EXPECT_EQ(expected, written.toUtf8());
    EXPECT_EQ(QString::fromUtf8(expected), written);
}

#endif
