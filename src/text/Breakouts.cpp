#include "text/Breakouts.h"

#include "text/Ages.h"
#include "text/Formatters.h"
#include "text/Multiples.h"
#include "text/Numbers.h"

#include <QCoreApplication>

namespace Breakouts {

// Each kind has sentences of its own rather than a name put into one: the name's gender changes
// the words around it in many languages.

QString summary(Kind kind, double multiple, qint64 age, qint64 value, bool views)
{
    const int n = Formatters::pluralCount(value);
    QString text;
    switch (kind) {
    case Kind::post:
        text = views
                   //: A notification that a post is far above the account's usual. %1 is a multiple
                   //: ("2.1×"), %2 the post's age ("6h"), %3 its views in short form ("48K").
                   //: "Usual": what the account's posts usually have at that age.
                   ? QCoreApplication::translate("Breakouts",
                                                 "Your post is at %1 your usual at %2 — %3 views", nullptr, n)
                   //: As "Your post is at %1 your usual at %2 — %3 views", with its likes.
                   : QCoreApplication::translate(
                         "Breakouts", "Your post is at %1 your usual at %2 — %3 likes", nullptr, n);
        break;
    case Kind::reel:
        text = views
                   //: A notification that a reel (a short video) is far above the account's usual.
                   //: %1 is a multiple ("2.1×"), %2 the reel's age ("6h"), %3 its views ("48K").
                   ? QCoreApplication::translate("Breakouts",
                                                 "Your reel is at %1 your usual at %2 — %3 views", nullptr, n)
                   //: As "Your reel is at %1 your usual at %2 — %3 views", with its likes.
                   : QCoreApplication::translate(
                         "Breakouts", "Your reel is at %1 your usual at %2 — %3 likes", nullptr, n);
        break;
    case Kind::trialReel:
        text = views
                   //: A notification that a trial reel (a reel shown first to non-followers only) is
                   //: far above the account's usual. %1 is a multiple ("2.1×"), %2 its age ("6h"),
                   //: %3 its views ("48K").
                   ? QCoreApplication::translate(
                         "Breakouts", "Your trial reel is at %1 your usual at %2 — %3 views", nullptr, n)
                   //: As "Your trial reel is at %1 your usual at %2 — %3 views", with its likes.
                   : QCoreApplication::translate(
                         "Breakouts", "Your trial reel is at %1 your usual at %2 — %3 likes", nullptr, n);
        break;
    }
    return text.arg(Multiples::times(multiple), Ages::shortText(age), compact(value));
}

QString several(Kind kind, double multiple, qint64 age, qsizetype others)
{
    // One more post has a sentence of its own, so that English needs no catalogue for its "is";
    // the plural forms of the other sentence serve every count from 2 on.
    const bool one = others == 1;
    const int n = Formatters::pluralCount(others);
    QString text;
    switch (kind) {
    case Kind::post:
        text = one
                   //: A notification of several posts far above the account's usual, named by the
                   //: best. %1 is its multiple ("3.1×"), %2 its age ("6h").
                   ? QCoreApplication::translate(
                         "Breakouts", "Your post is at %1 your usual at %2, and 1 more post is taking off")
                   //: As "Your post is at %1 your usual at %2, and 1 more post is taking off", with
                   //: %n (2 or more) other posts.
                   : QCoreApplication::translate(
                         "Breakouts", "Your post is at %1 your usual at %2, and %n more posts are taking off",
                         nullptr, n);
        break;
    case Kind::reel:
        text = one
                   //: A notification of several posts far above the account's usual, named by the
                   //: best, a reel. %1 is its multiple ("3.1×"), %2 its age ("6h").
                   ? QCoreApplication::translate(
                         "Breakouts", "Your reel is at %1 your usual at %2, and 1 more post is taking off")
                   //: As "Your reel is at %1 your usual at %2, and 1 more post is taking off", with
                   //: %n (2 or more) other posts.
                   : QCoreApplication::translate(
                         "Breakouts", "Your reel is at %1 your usual at %2, and %n more posts are taking off",
                         nullptr, n);
        break;
    case Kind::trialReel:
        text =
            one
                //: A notification of several posts far above the account's usual, named by the
                //: best, a trial reel. %1 is its multiple ("3.1×"), %2 its age ("6h").
                ? QCoreApplication::translate(
                      "Breakouts", "Your trial reel is at %1 your usual at %2, and 1 more post is taking off")
                //: As "Your trial reel is at %1 your usual at %2, and 1 more post is taking off",
                //: with %n (2 or more) other posts.
                : QCoreApplication::translate(
                      "Breakouts",
                      "Your trial reel is at %1 your usual at %2, and %n more posts are taking off", nullptr,
                      n);
        break;
    }
    return text.arg(Multiples::times(multiple), Ages::shortText(age));
}

} // namespace Breakouts
