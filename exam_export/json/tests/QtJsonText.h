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

// The writer's text must be the bytes Qt would have written.
inline void expectSame(const QByteArray& expected, const QByteArray& written)
{
    EXPECT_EQ(expected, written);
}

#endif
