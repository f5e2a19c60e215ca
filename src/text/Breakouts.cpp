#include "text/Breakouts.h"

#include "text/Ages.h"
#include "text/Formatters.h"
#include "text/Multiples.h"
#include "text/Numbers.h"

#include <QCoreApplication>

namespace Breakouts {

// Each kind has sentences of its own rather than a name put into one: the name's gender changes
// the words around it in many languages. Each text is a statement of its own, so that lupdate
// gives each its comment.

namespace {

QString summaryText(Kind kind, bool views, int n)
{
    switch (kind) {
    case Kind::post:
        if (views) {
            //: A notification that a post is far above the account's usual. %1 is a multiple
            //: ("2.1×"), %2 the post's age ("6h"), %3 its views in short form ("48K").
            //: "Usual": what the account's posts usually have at that age.
            return QCoreApplication::translate("Breakouts", "Your post is at %1 your usual at %2 — %3 views",
                                               nullptr, n);
        }
        //: A notification that a post is far above the account's usual. %1 is a multiple ("2.1×"),
        //: %2 the post's age ("6h"), %3 its likes in short form ("48K").
        return QCoreApplication::translate("Breakouts", "Your post is at %1 your usual at %2 — %3 likes",
                                           nullptr, n);
    case Kind::reel:
        if (views) {
            //: A notification that a reel (a short video) is far above the account's usual.
            //: %1 is a multiple ("2.1×"), %2 the reel's age ("6h"), %3 its views ("48K").
            return QCoreApplication::translate("Breakouts", "Your reel is at %1 your usual at %2 — %3 views",
                                               nullptr, n);
        }
        //: A notification that a reel (a short video) is far above the account's usual.
        //: %1 is a multiple ("2.1×"), %2 the reel's age ("6h"), %3 its likes ("48K").
        return QCoreApplication::translate("Breakouts", "Your reel is at %1 your usual at %2 — %3 likes",
                                           nullptr, n);
    case Kind::trialReel:
        break;
    }
    if (views) {
        //: A notification that a trial reel (a reel shown first to non-followers only) is far
        //: above the account's usual. %1 is a multiple ("2.1×"), %2 its age ("6h"), %3 its views.
        return QCoreApplication::translate(
            "Breakouts", "Your trial reel is at %1 your usual at %2 — %3 views", nullptr, n);
    }
    //: A notification that a trial reel (a reel shown first to non-followers only) is far above
    //: the account's usual. %1 is a multiple ("2.1×"), %2 its age ("6h"), %3 its likes.
    return QCoreApplication::translate("Breakouts", "Your trial reel is at %1 your usual at %2 — %3 likes",
                                       nullptr, n);
}

// One more post has a sentence of its own, so that English needs no catalogue for its "is"; the
// plural forms of the other serve every count from 2 on.
QString severalText(Kind kind, int others)
{
    const bool one = others == 1;
    switch (kind) {
    case Kind::post:
        if (one) {
            //: A notification of several posts far above the account's usual, named by the best.
            //: %1 is its multiple ("3.1×"), %2 its age ("6h").
            return QCoreApplication::translate(
                "Breakouts", "Your post is at %1 your usual at %2, and 1 more post is taking off");
        }
        //: A notification of several posts far above the account's usual, named by the best.
        //: %1 is its multiple ("3.1×"), %2 its age ("6h"); %n (2 or more) the other posts.
        return QCoreApplication::translate(
            "Breakouts", "Your post is at %1 your usual at %2, and %n more posts are taking off", nullptr,
            others);
    case Kind::reel:
        if (one) {
            //: A notification of several posts far above the account's usual, named by the best,
            //: a reel. %1 is its multiple ("3.1×"), %2 its age ("6h").
            return QCoreApplication::translate(
                "Breakouts", "Your reel is at %1 your usual at %2, and 1 more post is taking off");
        }
        //: A notification of several posts far above the account's usual, named by the best, a
        //: reel. %1 is its multiple ("3.1×"), %2 its age ("6h"); %n (2 or more) the other posts.
        return QCoreApplication::translate(
            "Breakouts", "Your reel is at %1 your usual at %2, and %n more posts are taking off", nullptr,
            others);
    case Kind::trialReel:
        break;
    }
    if (one) {
        //: A notification of several posts far above the account's usual, named by the best, a
        //: trial reel. %1 is its multiple ("3.1×"), %2 its age ("6h").
        return QCoreApplication::translate(
            "Breakouts", "Your trial reel is at %1 your usual at %2, and 1 more post is taking off");
    }
    //: A notification of several posts far above the account's usual, named by the best, a trial
    //: reel. %1 is its multiple ("3.1×"), %2 its age ("6h"); %n (2 or more) the other posts.
    return QCoreApplication::translate(
        "Breakouts", "Your trial reel is at %1 your usual at %2, and %n more posts are taking off", nullptr,
        others);
}

} // namespace

QString summary(Kind kind, double multiple, qint64 age, qint64 value, bool views)
{
    return summaryText(kind, views, Formatters::pluralCount(value))
        .arg(Multiples::times(multiple), Ages::shortText(age), compact(value));
}

QString several(Kind kind, double multiple, qint64 age, qsizetype others)
{
    return severalText(kind, Formatters::pluralCount(others))
        .arg(Multiples::times(multiple), Ages::shortText(age));
}

} // namespace Breakouts
