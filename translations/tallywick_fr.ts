<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Breakouts</name>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its views in short form (&quot;48K&quot;). &quot;Usual&quot;: what the account&apos;s posts usually have at that age.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its likes in short form (&quot;48K&quot;).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its views (&quot;48K&quot;).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its likes (&quot;48K&quot;).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its views.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its likes.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Your post is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Your reel is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Your trial reel is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a trial reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a trial reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>Your Instagram sign-in has expired. Log in again from Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Make sure you copied the whole token, then paste it again in Settings.</source>
        <extracomment>%1 is the reason the token could not be read, in Instagram&apos;s words.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t reach Instagram. Check your connection; Tallywick tries again in 15 minutes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instagram asked Tallywick to slow down. It tries again in 15 minutes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instagram no longer accepts your sign-in. Log in again from Settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstagramAPI</name>
    <message>
        <source>Couldn&apos;t find your Instagram account with this token. Details are in %1.</source>
        <extracomment>%1 is the path of the diagnostic log file.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instagram returned an error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instagram returned HTTP %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instagram sent a list of posts that Tallywick can&apos;t read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Keychain</name>
    <message>
        <source>Couldn&apos;t read the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token: your keyring is locked. Unlock it, then choose Refresh now.</source>
        <extracomment>&quot;Refresh now&quot; is the menu item of that name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service), then choose Refresh now.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LanguageChoice</name>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System (%1)</source>
        <extracomment>The language choice that follows the desktop&apos;s; %1 is the language that gives now.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Multiples</name>
    <message>
        <source>%1×</source>
        <extracomment>A multiple of a typical number, e.g. &quot;2.3×&quot; for 2.3 times. %1 is the number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 typical</source>
        <extracomment>Under the hero&apos;s date: how a post compares with the tab&apos;s typical (median) post. %1 is a multiple, e.g. &quot;2.3×&quot;: &quot;2.3× typical&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 usual at %2</source>
        <extracomment>Under the hero&apos;s date: how a post compares with what the account&apos;s posts usually have at the same age. %1 is a multiple (&quot;2.3×&quot;), %2 the post&apos;s age in short units (&quot;6h&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 times typical</source>
        <extracomment>What a screen reader says for &quot;2.3× typical&quot;: the post has 2.3 times the views of the tab&apos;s typical (median) post. %1 is the number (&quot;2.3&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 times usual at %2</source>
        <extracomment>What a screen reader says for &quot;2.3× usual at 6h&quot;: the post has 2.3 times what the account&apos;s posts usually have at that age. %1 is the number (&quot;2.3&quot;), %2 the age in words (&quot;6 hours&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1+×</source>
        <extracomment>A tile&apos;s badge for a multiple of a thousand or more, e.g. &quot;999+×&quot;. %1 is 999 (or -999).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Open post</source>
        <extracomment>The button on a notification of a post taking off.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>Not words: write RTL for a language written right to left, LTR otherwise.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Relay</name>
    <message>
        <source>Instagram didn&apos;t accept the sign-in. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instagram took too long to answer. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sign-in service is busy. Please try again in a minute.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many sign-ins right now, try again in a minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tallywick sign-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Return to Tallywick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This sign-in link isn&apos;t valid. Start the sign-in from Tallywick.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On to Instagram.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This sign-in has expired or isn&apos;t valid. Start the sign-in again from Tallywick.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t finish: %1</source>
        <extracomment>The relay&apos;s page after a sign-in that failed; %1 says why.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in was cancelled on Instagram.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instagram refused the sign-in.</source>
        <extracomment>%1 is Instagram&apos;s own reason, in Instagram&apos;s words.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instagram refused the sign-in: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instagram didn&apos;t send a sign-in code. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed in. Tallywick opens now.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignIn</name>
    <message>
        <source>Sign-in isn&apos;t set up in this build. Paste an access token instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t open the sign-in window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t match. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t return a token.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SkipRates</name>
    <message>
        <source>%1 skip</source>
        <extracomment>On a reel&apos;s tile: the share of viewers who swiped it away in its first seconds. %1 is a percentage (&quot;35%&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StoredToken</name>
    <message>
        <source>Couldn&apos;t store the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That is too long to be an access token. Copy just the token and paste it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t store the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instagram didn&apos;t accept that token: copy the whole token and paste it again, or make a new one. Instagram said: %1</source>
        <extracomment>%1 is Instagram&apos;s own reason, in Instagram&apos;s words (often English).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The input is larger than 64 KiB, which no access token is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The input holds a NUL byte, which no access token does.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The input is not UTF-8 text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The input has more than one line; give only the token.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayItem</name>
    <message>
        <source>%1 (demo)</source>
        <extracomment>The tray&apos;s tooltip while no account is signed in: %1 is a made-up count such as &quot;13K&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tallywick %1</source>
        <extracomment>The tray&apos;s tooltip: the app&apos;s name and the newest post&apos;s count (&quot;Tallywick 48K&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Panel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
