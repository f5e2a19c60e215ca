#pragma once

#include <QString>

// The account a token resolved to, and where to ask about it.
struct IGAccount {
    QString base;     // API root with its version segment, no trailing slash
    QString userID;   // "me" on the Instagram root
    QString username; // empty when the API gave none
    QString token;

    bool operator==(const IGAccount&) const = default;
};
