#pragma once

#include <QObject>

// A fake Graph API server on 127.0.0.1 (work in progress).
class FakeGraph : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
