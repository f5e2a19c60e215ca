<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AccessibleViews</name>
    <message>
        <source>, </source>
        <extracomment>Between the parts of a name a screen reader reads out, &quot;latest post, 12K views, …&quot;</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>Opens the post on Instagram</source>
        <translation>Öffnet den Beitrag auf Instagram</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n post(s)</source>
        <extracomment>A tab as a screen reader says it: %1 is the tab&apos;s name (&quot;posted&quot;), %n how many posts it holds.</extracomment>
        <translation>
            <numerusform>%1, %n Beitrag</numerusform>
            <numerusform>%1, %n Beiträge</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppMenu</name>
    <message>
        <source>Refresh now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>History</source>
        <extracomment>The menu entry that opens the shown post&apos;s history of views and followers</extracomment>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Quit Tallywick</source>
        <translation>Tallywick beenden</translation>
    </message>
</context>
<context>
    <name>Breakouts</name>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its views in short form (&quot;48K&quot;). &quot;Usual&quot;: what the account&apos;s posts usually have at that age.</extracomment>
        <translation>
            <numerusform>Dein Beitrag läuft %1 so gut wie üblich nach %2 – %3 Aufruf</numerusform>
            <numerusform>Dein Beitrag läuft %1 so gut wie üblich nach %2 – %3 Aufrufe</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its likes in short form (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>Dein Beitrag läuft %1 so gut wie üblich nach %2 – %3 Like</numerusform>
            <numerusform>Dein Beitrag läuft %1 so gut wie üblich nach %2 – %3 Likes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its views (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>Dein Reel läuft %1 so gut wie üblich nach %2 – %3 Aufruf</numerusform>
            <numerusform>Dein Reel läuft %1 so gut wie üblich nach %2 – %3 Aufrufe</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its likes (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>Dein Reel läuft %1 so gut wie üblich nach %2 – %3 Like</numerusform>
            <numerusform>Dein Reel läuft %1 so gut wie üblich nach %2 – %3 Likes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its views.</extracomment>
        <translation>
            <numerusform>Dein Test-Reel läuft %1 so gut wie üblich nach %2 – %3 Aufruf</numerusform>
            <numerusform>Dein Test-Reel läuft %1 so gut wie üblich nach %2 – %3 Aufrufe</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its likes.</extracomment>
        <translation>
            <numerusform>Dein Test-Reel läuft %1 so gut wie üblich nach %2 – %3 Like</numerusform>
            <numerusform>Dein Test-Reel läuft %1 so gut wie üblich nach %2 – %3 Likes</numerusform>
        </translation>
    </message>
    <message>
        <source>Your post is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>Dein Beitrag läuft %1 so gut wie üblich nach %2, und 1 weiterer Beitrag startet durch</translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>Dein Beitrag läuft %1 so gut wie üblich nach %2, und %n weiterer Beitrag startet durch</numerusform>
            <numerusform>Dein Beitrag läuft %1 so gut wie üblich nach %2, und %n weitere Beiträge starten durch</numerusform>
        </translation>
    </message>
    <message>
        <source>Your reel is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>Dein Reel läuft %1 so gut wie üblich nach %2, und 1 weiterer Beitrag startet durch</translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>Dein Reel läuft %1 so gut wie üblich nach %2, und %n weiterer Beitrag startet durch</numerusform>
            <numerusform>Dein Reel läuft %1 so gut wie üblich nach %2, und %n weitere Beiträge starten durch</numerusform>
        </translation>
    </message>
    <message>
        <source>Your trial reel is at %1 your usual at %2, and 1 more post is taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a trial reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;).</extracomment>
        <translation>Dein Test-Reel läuft %1 so gut wie üblich nach %2, und 1 weiterer Beitrag startet durch</translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a trial reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>Dein Test-Reel läuft %1 so gut wie üblich nach %2, und %n weiterer Beitrag startet durch</numerusform>
            <numerusform>Dein Test-Reel läuft %1 so gut wie üblich nach %2, und %n weitere Beiträge starten durch</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ErrorOverlay</name>
    <message>
        <source>Dismiss error</source>
        <extracomment>Accessible name of the × beside an error message</extracomment>
        <translation>Fehlermeldung schließen</translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>Your Instagram sign-in has expired. Log in again from Settings.</source>
        <translation>Deine Instagram-Anmeldung ist abgelaufen. Melde dich in den Einstellungen erneut an.</translation>
    </message>
    <message>
        <source>%1 Make sure you copied the whole token, then paste it again in Settings.</source>
        <extracomment>%1 is the reason the token could not be read, in Instagram&apos;s words.</extracomment>
        <translation>%1 Prüfe, ob du den ganzen Token kopiert hast, und füge ihn in den Einstellungen erneut ein.</translation>
    </message>
    <message>
        <source>Can&apos;t reach Instagram. Check your connection; Tallywick tries again in 15 minutes.</source>
        <translation>Instagram ist nicht erreichbar. Prüfe deine Verbindung; Tallywick versucht es in 15 Minuten erneut.</translation>
    </message>
    <message>
        <source>Instagram asked Tallywick to slow down. It tries again in 15 minutes.</source>
        <translation>Instagram hat Tallywick gebremst. Neuer Versuch in 15 Minuten.</translation>
    </message>
    <message>
        <source>Instagram no longer accepts your sign-in. Log in again from Settings.</source>
        <translation>Instagram akzeptiert deine Anmeldung nicht mehr. Melde dich in den Einstellungen erneut an.</translation>
    </message>
</context>
<context>
    <name>Hero</name>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Spoken: the hero&apos;s big number and its unit; %1 is the number as shown (&quot;12K&quot;)</extracomment>
        <translation>
            <numerusform>%1 Aufruf</numerusform>
            <numerusform>%1 Aufrufe</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Spoken: the hero&apos;s big number and its unit; %1 is the number as shown (&quot;12K&quot;)</extracomment>
        <translation>
            <numerusform>%1 Like</numerusform>
            <numerusform>%1 Likes</numerusform>
        </translation>
    </message>
    <message>
        <source>skip rate %1 swiped in 3s</source>
        <extracomment>Spoken: a reel&apos;s skip rate, the share of viewers who swiped away within 3 seconds; %1 is &quot;35%&quot;</extracomment>
        <translation>Skip-Rate %1, in den ersten 3 Sekunden weggewischt</translation>
    </message>
    <message numerus="yes">
        <source>reach %1 accounts</source>
        <extracomment>Spoken: the accounts the post reached; %1 is the number as shown (&quot;8.1K&quot;)</extracomment>
        <translation>
            <numerusform>Reichweite %1 Konto</numerusform>
            <numerusform>Reichweite %1 Konten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 like(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 Like</numerusform>
            <numerusform>%1 Likes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 comment(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 Kommentar</numerusform>
            <numerusform>%1 Kommentare</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 save(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1-mal gespeichert</numerusform>
            <numerusform>%1-mal gespeichert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 share(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1-mal geteilt</numerusform>
            <numerusform>%1-mal geteilt</numerusform>
        </translation>
    </message>
    <message>
        <source>Open</source>
        <extracomment>The button under the hero&apos;s numbers that opens the post on Instagram; short, about 6 characters</extracomment>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>this post</source>
        <extracomment>Hero heading while the pointer is on a post</extracomment>
        <translation>dieser Beitrag</translation>
    </message>
    <message>
        <source>latest trial</source>
        <translation>neuester Test</translation>
    </message>
    <message>
        <source>latest post</source>
        <extracomment>Hero heading over the newest post&apos;s numbers</extracomment>
        <translation>neuester Beitrag</translation>
    </message>
    <message numerus="yes">
        <source>views</source>
        <extracomment>The unit after the hero&apos;s big number (its count picks the form); at most about 10 characters</extracomment>
        <translation>
            <numerusform>View</numerusform>
            <numerusform>Views</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>likes</source>
        <extracomment>The unit after the hero&apos;s big number (its count picks the form); at most about 10 characters</extracomment>
        <translation>
            <numerusform>Like</numerusform>
            <numerusform>Likes</numerusform>
        </translation>
    </message>
    <message>
        <source>no trial reels found</source>
        <translation>keine Test-Reels gefunden</translation>
    </message>
    <message>
        <source>no posts yet</source>
        <extracomment>Under the hero&apos;s heading when the tab has no posts</extracomment>
        <translation>noch keine Beiträge</translation>
    </message>
    <message>
        <source>skip rate</source>
        <extracomment>Heading over a reel&apos;s skip rate (the share of viewers who swiped away), at most about 15 characters</extracomment>
        <translation>Skip-Rate</translation>
    </message>
    <message>
        <source>reach</source>
        <extracomment>Heading over the number of accounts reached, at most about 15 characters</extracomment>
        <translation>Reichweite</translation>
    </message>
    <message>
        <source>swiped in 3s</source>
        <extracomment>After the skip rate: the viewers swiped away within 3 seconds; about 15 characters</extracomment>
        <translation>in 3 s weg</translation>
    </message>
    <message numerus="yes">
        <source>accounts</source>
        <extracomment>After the reach: the accounts that saw the post (the count picks the form); about 15 characters</extracomment>
        <translation>
            <numerusform>Konto</numerusform>
            <numerusform>Konten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryView</name>
    <message>
        <source>Not enough history yet</source>
        <extracomment>In place of a chart of the history page that has too few samples to draw</extracomment>
        <translation>Noch nicht genug Verlauf</translation>
    </message>
    <message>
        <source>Reading the history…</source>
        <extracomment>In place of the history page&apos;s charts while their figures are read</extracomment>
        <translation>Verlauf wird gelesen…</translation>
    </message>
    <message>
        <source>%1 now · %2 usual</source>
        <extracomment>History page, beside the post&apos;s heading: its number now and how many times the usual (median of earlier posts at its age) it is; %2 is &quot;2.1×&quot;</extracomment>
        <translation>jetzt %1 · %2 üblich</translation>
    </message>
    <message>
        <source>%1 now</source>
        <extracomment>History page, beside the post&apos;s heading: its number now (&quot;12K&quot;)</extracomment>
        <translation>jetzt %1</translation>
    </message>
    <message>
        <source>this post · views</source>
        <extracomment>History page: the heading of the post&apos;s chart of views</extracomment>
        <translation>dieser Beitrag · Aufrufe</translation>
    </message>
    <message>
        <source>this post · likes</source>
        <extracomment>History page: the heading of the post&apos;s chart of likes</extracomment>
        <translation>dieser Beitrag · Likes</translation>
    </message>
    <message>
        <source>published</source>
        <extracomment>Under the left end of the post&apos;s chart: the time it was published; one short word</extracomment>
        <translation>gepostet</translation>
    </message>
    <message>
        <source>too few earlier posts to compare yet</source>
        <extracomment>Legend of the post&apos;s chart when there is no band of earlier posts</extracomment>
        <translation>noch zu wenige frühere Beiträge zum Vergleich</translation>
    </message>
    <message numerus="yes">
        <source>usual: middle half of %1 earlier posts at each age</source>
        <extracomment>Legend of the band on the post&apos;s chart: the middle half (25th to 75th percentile) of the earlier posts at each age</extracomment>
        <translation>
            <numerusform>üblich: mittlere Hälfte von %1 früheren Beitrag im selben Alter</numerusform>
            <numerusform>üblich: mittlere Hälfte von %1 früheren Beiträgen im selben Alter</numerusform>
        </translation>
    </message>
    <message>
        <source>this post</source>
        <extracomment>Legend of the post&apos;s own line on its chart</extracomment>
        <translation>dieser Beitrag</translation>
    </message>
    <message>
        <source>%1 · %2 this week</source>
        <extracomment>History page, beside the followers&apos; heading: their number and the change over the last seven days (&quot;10.2K · +212 this week&quot;)</extracomment>
        <translation>%1 · %2 diese Woche</translation>
    </message>
    <message>
        <source>followers</source>
        <extracomment>History page: the heading of the followers&apos; chart</extracomment>
        <translation>Follower</translation>
    </message>
    <message>
        <source>%1 ago</source>
        <extracomment>Under the left end of the followers&apos; chart: how long ago its first sample is; %1 is &quot;6d&quot;</extracomment>
        <translation>vor %1</translation>
    </message>
    <message>
        <source>now</source>
        <extracomment>Under the right end of the followers&apos; chart; one short word</extracomment>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>History: reading the history</source>
        <translation>Verlauf: wird gelesen</translation>
    </message>
    <message>
        <source>Views: not enough history yet</source>
        <translation>Aufrufe: noch nicht genug Verlauf</translation>
    </message>
    <message>
        <source>Likes: not enough history yet</source>
        <translation>Likes: noch nicht genug Verlauf</translation>
    </message>
    <message>
        <source>Views over %1: %2 now, %3 the usual at this age</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now, %3 how many times the usual (&quot;2.1×&quot;)</extracomment>
        <translation>Aufrufe über %1: jetzt %2, %3 so viel wie üblich in diesem Alter</translation>
    </message>
    <message>
        <source>Likes over %1: %2 now, %3 the usual at this age</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now, %3 how many times the usual (&quot;2.1×&quot;)</extracomment>
        <translation>Likes über %1: jetzt %2, %3 so viel wie üblich in diesem Alter</translation>
    </message>
    <message>
        <source>Views over %1: %2 now, too few earlier posts to compare</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now</extracomment>
        <translation>Aufrufe über %1: jetzt %2, zu wenige frühere Beiträge zum Vergleich</translation>
    </message>
    <message>
        <source>Likes over %1: %2 now, too few earlier posts to compare</source>
        <extracomment>Spoken: %1 is the post&apos;s age (&quot;6 days&quot;), %2 its number now</extracomment>
        <translation>Likes über %1: jetzt %2, zu wenige frühere Beiträge zum Vergleich</translation>
    </message>
    <message>
        <source>followers: not enough history yet</source>
        <translation>Follower: noch nicht genug Verlauf</translation>
    </message>
    <message>
        <source>followers %1, %2 this week</source>
        <extracomment>Spoken: the followers&apos; number and its change over the last seven days (&quot;+212&quot;)</extracomment>
        <translation>Follower %1, %2 diese Woche</translation>
    </message>
    <message>
        <source>followers %1</source>
        <translation>Follower %1</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <extracomment>Spoken: the post&apos;s part, then the followers&apos; part</extracomment>
        <translation>%1; %2</translation>
    </message>
    <message numerus="yes">
        <source>The usual is the median of %1 earlier posts at the same age, %2; the middle half of them had %3 to %4.</source>
        <extracomment>Spoken description of the post&apos;s chart: %1 is the number of earlier posts, %2 their median, %3 to %4 the middle half</extracomment>
        <translation>
            <numerusform>Üblich ist der Median von %1 früheren Beitrag im selben Alter, %2; die mittlere Hälfte lag bei %3 bis %4.</numerusform>
            <numerusform>Üblich ist der Median von %1 früheren Beiträgen im selben Alter, %2; die mittlere Hälfte davon lag bei %3 bis %4.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InstagramAPI</name>
    <message>
        <source>Couldn&apos;t find your Instagram account with this token. Details are in %1.</source>
        <extracomment>%1 is the path of the diagnostic log file.</extracomment>
        <translation>Mit diesem Token wurde kein Instagram-Konto gefunden. Details stehen in %1.</translation>
    </message>
    <message>
        <source>Instagram returned an error</source>
        <translation>Instagram hat einen Fehler gemeldet</translation>
    </message>
    <message>
        <source>Instagram returned HTTP %1</source>
        <translation>Instagram hat mit HTTP %1 geantwortet</translation>
    </message>
    <message>
        <source>Instagram sent a list of posts that Tallywick can&apos;t read.</source>
        <translation>Instagram hat eine Beitragsliste geschickt, die Tallywick nicht lesen kann.</translation>
    </message>
</context>
<context>
    <name>Keychain</name>
    <message>
        <source>Couldn&apos;t read the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>Der Token konnte nicht gelesen werden: Kein Schlüsselbund verfügbar. Starte den Schlüsselbund deines Desktops (Secret Service) und versuche es erneut.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token: your keyring is locked. Unlock it, then choose Refresh now.</source>
        <extracomment>&quot;Refresh now&quot; is the menu item of that name.</extracomment>
        <translation>Der Token konnte nicht gelesen werden: Dein Schlüsselbund ist gesperrt. Entsperre ihn und wähle dann „Jetzt aktualisieren“.</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service), then choose Refresh now.</source>
        <translation>Der Token konnte nicht gelesen werden: Der Schlüsselbund antwortet nicht. Starte den Schlüsselbund deines Desktops (Secret Service) neu und wähle dann „Jetzt aktualisieren“.</translation>
    </message>
</context>
<context>
    <name>LanguageChoice</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>System (%1)</source>
        <extracomment>The language choice that follows the desktop&apos;s; %1 is the language that gives now.</extracomment>
        <translation>Systemsprache (%1)</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>Sprache: %1</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Systemsprache</translation>
    </message>
</context>
<context>
    <name>Multiples</name>
    <message>
        <source>%1×</source>
        <extracomment>A multiple of a typical number, e.g. &quot;2.3×&quot; for 2.3 times. %1 is the number.</extracomment>
        <translation>%1×</translation>
    </message>
    <message>
        <source>%1 typical</source>
        <extracomment>Under the hero&apos;s date: how a post compares with the tab&apos;s typical (median) post. %1 is a multiple, e.g. &quot;2.3×&quot;: &quot;2.3× typical&quot;.</extracomment>
        <translation>%1 üblich</translation>
    </message>
    <message>
        <source>%1 usual at %2</source>
        <extracomment>Under the hero&apos;s date: how a post compares with what the account&apos;s posts usually have at the same age. %1 is a multiple (&quot;2.3×&quot;), %2 the post&apos;s age in short units (&quot;6h&quot;).</extracomment>
        <translation>%1 üblich nach %2</translation>
    </message>
    <message>
        <source>%1 times typical</source>
        <extracomment>What a screen reader says for &quot;2.3× typical&quot;: the post has 2.3 times the views of the tab&apos;s typical (median) post. %1 is the number (&quot;2.3&quot;).</extracomment>
        <translation>%1-mal so viel wie üblich</translation>
    </message>
    <message>
        <source>%1 times usual at %2</source>
        <extracomment>What a screen reader says for &quot;2.3× usual at 6h&quot;: the post has 2.3 times what the account&apos;s posts usually have at that age. %1 is the number (&quot;2.3&quot;), %2 the age in words (&quot;6 hours&quot;).</extracomment>
        <translation>%1-mal so viel wie üblich, %2 nach dem Posten</translation>
    </message>
    <message>
        <source>%1+×</source>
        <extracomment>A tile&apos;s badge for a multiple of a thousand or more, e.g. &quot;999+×&quot;. %1 is 999 (or -999).</extracomment>
        <translation>%1+×</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Open post</source>
        <extracomment>The button on a notification of a post taking off.</extracomment>
        <translation>Beitrag öffnen</translation>
    </message>
</context>
<context>
    <name>PanelView</name>
    <message>
        <source>Close history</source>
        <extracomment>Accessible name of the × button, for the page it closes</extracomment>
        <translation>Verlauf schließen</translation>
    </message>
    <message>
        <source>Close settings</source>
        <extracomment>Accessible name of the × button, for the page it closes</extracomment>
        <translation>Einstellungen schließen</translation>
    </message>
</context>
<context>
    <name>PostGrid</name>
    <message>
        <source>No trial reels in your recent posts. Trial reels show up here when they haven&apos;t been shared to your followers yet.</source>
        <translation>Keine Test-Reels unter deinen neuesten Beiträgen. Test-Reels erscheinen hier, solange sie noch nicht mit deinen Followern geteilt wurden.</translation>
    </message>
    <message>
        <source>No posts found.</source>
        <translation>Keine Beiträge gefunden.</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>Not words: write RTL for a language written right to left, LTR otherwise.</extracomment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>Relay</name>
    <message>
        <source>Instagram didn&apos;t accept the sign-in. Please try again.</source>
        <translation>Instagram hat die Anmeldung nicht akzeptiert. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>Instagram took too long to answer. Please try again.</source>
        <translation>Instagram hat zu lange nicht geantwortet. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>The sign-in service is busy. Please try again in a minute.</source>
        <translation>Der Anmeldedienst ist gerade ausgelastet. Bitte versuche es in einer Minute erneut.</translation>
    </message>
    <message>
        <source>Too many sign-ins right now, try again in a minute</source>
        <translation>Gerade zu viele Anmeldungen, versuche es in einer Minute erneut</translation>
    </message>
    <message>
        <source>Tallywick sign-in</source>
        <translation>Tallywick-Anmeldung</translation>
    </message>
    <message>
        <source>Return to Tallywick</source>
        <translation>Zurück zu Tallywick</translation>
    </message>
    <message>
        <source>Not found.</source>
        <translation>Nicht gefunden.</translation>
    </message>
    <message>
        <source>This sign-in link isn&apos;t valid. Start the sign-in from Tallywick.</source>
        <translation>Dieser Anmeldelink ist ungültig. Starte die Anmeldung in Tallywick.</translation>
    </message>
    <message>
        <source>On to Instagram.</source>
        <translation>Weiter zu Instagram.</translation>
    </message>
    <message>
        <source>This sign-in has expired or isn&apos;t valid. Start the sign-in again from Tallywick.</source>
        <translation>Diese Anmeldung ist abgelaufen oder ungültig. Starte die Anmeldung erneut in Tallywick.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t finish: %1</source>
        <extracomment>The relay&apos;s page after a sign-in that failed; %1 says why.</extracomment>
        <translation>Die Anmeldung wurde nicht abgeschlossen: %1</translation>
    </message>
    <message>
        <source>Sign-in was cancelled on Instagram.</source>
        <translation>Die Anmeldung wurde auf Instagram abgebrochen.</translation>
    </message>
    <message>
        <source>Instagram refused the sign-in.</source>
        <extracomment>%1 is Instagram&apos;s own reason, in Instagram&apos;s words.</extracomment>
        <translation>Instagram hat die Anmeldung abgelehnt.</translation>
    </message>
    <message>
        <source>Instagram refused the sign-in: %1</source>
        <translation>Instagram hat die Anmeldung abgelehnt: %1</translation>
    </message>
    <message>
        <source>Instagram didn&apos;t send a sign-in code. Please try again.</source>
        <translation>Instagram hat keinen Anmeldecode geschickt. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>Signed in. Tallywick opens now.</source>
        <translation>Angemeldet. Tallywick wird geöffnet.</translation>
    </message>
</context>
<context>
    <name>SelectedTab</name>
    <message>
        <source>posted</source>
        <extracomment>The tab of the posts shared to the followers</extracomment>
        <translation>gepostet</translation>
    </message>
    <message>
        <source>trial reels</source>
        <extracomment>The tab of the trial reels (reels shown to non-followers first)</extracomment>
        <translation>Test-Reels</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Works with Creator and Business accounts. Tallywick can only read your posts and their stats.</source>
        <extracomment>Under the sign-in button; Creator and Business are Instagram&apos;s names of account types</extracomment>
        <translation>Funktioniert mit Creator- und Unternehmenskonten. Tallywick kann nur deine Beiträge und ihre Statistiken lesen.</translation>
    </message>
    <message>
        <source>To see your own posts, paste an access token of your Instagram Creator or Business account below. Tallywick can only read your posts and their stats.</source>
        <translation>Um deine eigenen Beiträge zu sehen, füge unten einen Zugriffstoken deines Instagram-Creator- oder -Unternehmenskontos ein. Tallywick kann nur deine Beiträge und ihre Statistiken lesen.</translation>
    </message>
    <message>
        <source>instagram</source>
        <extracomment>The settings page&apos;s first heading, lower case like the panel&apos;s; the service&apos;s name</extracomment>
        <translation>Instagram</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>How to get an access token</source>
        <translation>So bekommst du einen Zugriffstoken</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Save token</source>
        <translation>Token speichern</translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation>Beim Systemstart öffnen</translation>
    </message>
    <message>
        <source>Paste a token</source>
        <extracomment>Placeholder of the field an access token is pasted into</extracomment>
        <translation>Token einfügen</translation>
    </message>
    <message>
        <source>Access token</source>
        <translation>Zugriffstoken</translation>
    </message>
    <message>
        <source>Notify me when a post takes off</source>
        <translation>Melden, wenn ein Beitrag durchstartet</translation>
    </message>
    <message>
        <source>Increase contrast</source>
        <translation>Kontrast erhöhen</translation>
    </message>
    <message>
        <source>On anyway while the desktop asks for high contrast</source>
        <translation>Ohnehin an, solange der Desktop hohen Kontrast verlangt</translation>
    </message>
    <message>
        <source>History cleared</source>
        <translation>Verlauf gelöscht</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>Refreshes every 15 minutes. Hover a post to see its numbers up top; click to open it.</source>
        <translation>Aktualisiert sich alle 15 Minuten. Zeig auf einen Beitrag, um oben seine Zahlen zu sehen; klick ihn an, um ihn zu öffnen.</translation>
    </message>
    <message>
        <source>Tallywick %1</source>
        <extracomment>The last line of the settings page; %1 is the version, &quot;1.4.0&quot;</extracomment>
        <translation>Tallywick %1</translation>
    </message>
    <message>
        <source>Log in with Instagram</source>
        <extracomment>The sign-in button across the settings page</extracomment>
        <translation>Mit Instagram anmelden</translation>
    </message>
    <message>
        <source>Waiting for Instagram…</source>
        <extracomment>The sign-in button while the browser&apos;s sign-in runs</extracomment>
        <translation>Warte auf Instagram…</translation>
    </message>
    <message>
        <source>Signed in as @%1</source>
        <extracomment>%1 is the Instagram account&apos;s name, shown after an @</extracomment>
        <translation>Konto: @%1</translation>
    </message>
    <message>
        <source>Waiting…</source>
        <extracomment>The &quot;Log in again&quot; button while the browser&apos;s sign-in runs; short, it keeps the button&apos;s place</extracomment>
        <translation>Warte…</translation>
    </message>
    <message>
        <source>Log in again</source>
        <translation>Neu anmelden</translation>
    </message>
    <message>
        <source>Hide token option</source>
        <translation>Token-Option ausblenden</translation>
    </message>
    <message>
        <source>Use an access token instead</source>
        <translation>Stattdessen einen Zugriffstoken verwenden</translation>
    </message>
</context>
<context>
    <name>SignIn</name>
    <message>
        <source>Sign-in isn&apos;t set up in this build. Paste an access token instead.</source>
        <translation>In dieser Version ist keine Anmeldung eingerichtet. Füge stattdessen einen Zugriffstoken ein.</translation>
    </message>
    <message>
        <source>Couldn&apos;t open the sign-in window.</source>
        <translation>Das Anmeldefenster konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t match. Please try again.</source>
        <translation>Die Anmeldung passt nicht zusammen. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>Sign-in didn&apos;t return a token.</source>
        <translation>Die Anmeldung hat keinen Token geliefert.</translation>
    </message>
</context>
<context>
    <name>SkipRates</name>
    <message>
        <source>%1 skip</source>
        <extracomment>On a reel&apos;s tile: the share of viewers who swiped it away in its first seconds. %1 is a percentage (&quot;35%&quot;).</extracomment>
        <translation>%1 Skip</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <source>Loading</source>
        <extracomment>Spoken name of the spinner while the numbers refresh</extracomment>
        <translation>Wird geladen</translation>
    </message>
</context>
<context>
    <name>StoredToken</name>
    <message>
        <source>Couldn&apos;t store the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>Der Token konnte nicht gespeichert werden: Kein Schlüsselbund verfügbar. Starte den Schlüsselbund deines Desktops (Secret Service) und versuche es erneut.</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the token: no keyring is available. Start your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>Der Token konnte nicht entfernt werden: Kein Schlüsselbund verfügbar. Starte den Schlüsselbund deines Desktops (Secret Service) und versuche es erneut.</translation>
    </message>
    <message>
        <source>That is too long to be an access token. Copy just the token and paste it again.</source>
        <translation>Das ist zu lang für einen Zugriffstoken. Kopiere nur den Token und füge ihn erneut ein.</translation>
    </message>
    <message>
        <source>Couldn&apos;t store the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>Der Token konnte nicht gespeichert werden: Der Schlüsselbund antwortet nicht. Starte den Schlüsselbund deines Desktops (Secret Service) neu und versuche es erneut.</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the token: the keyring is not answering. Restart your desktop&apos;s keyring (Secret Service) and try again.</source>
        <translation>Der Token konnte nicht entfernt werden: Der Schlüsselbund antwortet nicht. Starte den Schlüsselbund deines Desktops (Secret Service) neu und versuche es erneut.</translation>
    </message>
    <message>
        <source>Instagram didn&apos;t accept that token: copy the whole token and paste it again, or make a new one. Instagram said: %1</source>
        <extracomment>%1 is Instagram&apos;s own reason, in Instagram&apos;s words (often English).</extracomment>
        <translation>Instagram hat diesen Token nicht akzeptiert: Kopiere den ganzen Token und füge ihn erneut ein, oder erstelle einen neuen. Antwort von Instagram: %1</translation>
    </message>
    <message>
        <source>The input is larger than 64 KiB, which no access token is.</source>
        <translation>Die Eingabe ist größer als 64 KiB, so groß ist kein Zugriffstoken.</translation>
    </message>
    <message>
        <source>The input holds a NUL byte, which no access token does.</source>
        <translation>Die Eingabe enthält ein NUL-Byte, das kommt in keinem Zugriffstoken vor.</translation>
    </message>
    <message>
        <source>The input is not UTF-8 text.</source>
        <translation>Die Eingabe ist kein UTF-8-Text.</translation>
    </message>
    <message>
        <source>The input has more than one line; give only the token.</source>
        <translation>Die Eingabe hat mehr als eine Zeile; gib nur den Token ein.</translation>
    </message>
</context>
<context>
    <name>SummaryBar</name>
    <message>
        <source>updated %1</source>
        <extracomment>Spoken: how old the numbers are; %1 is &quot;5m ago&quot;</extracomment>
        <translation>aktualisiert %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Summary bar: the tab&apos;s views added up; %1 is the number as shown (&quot;1.2M&quot;)</extracomment>
        <translation>
            <numerusform>%1 Aufruf</numerusform>
            <numerusform>%1 Aufrufe</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Summary bar: the tab&apos;s likes added up; %1 is the number as shown (&quot;1.2M&quot;)</extracomment>
        <translation>
            <numerusform>%1 Like</numerusform>
            <numerusform>%1 Likes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 typ.</source>
        <extracomment>Summary bar, where room is short: &quot;typical&quot; cut short; %1 is the median post&apos;s number (&quot;12K&quot;)</extracomment>
        <translation>%1 übl.</translation>
    </message>
    <message>
        <source>%1 typical</source>
        <extracomment>Summary bar: the number of the account&apos;s median (typical) post, &quot;12K typical&quot;; a word or two</extracomment>
        <translation>%1 üblich</translation>
    </message>
    <message>
        <source>%1 best</source>
        <extracomment>Summary bar: the number of the tab&apos;s best post, &quot;48K best&quot;; one short word</extracomment>
        <translation>%1 Top</translation>
    </message>
    <message>
        <source>%1/wk</source>
        <extracomment>Summary bar, where room is short: the follower change this week; %1 is &quot;+212&quot;</extracomment>
        <translation>%1/Wo.</translation>
    </message>
    <message>
        <source>%1 this week</source>
        <extracomment>Summary bar: the follower change over the last seven days; %1 is &quot;+212&quot;</extracomment>
        <translation>%1 diese Woche</translation>
    </message>
    <message>
        <source>%1/day</source>
        <extracomment>Summary bar, where room is short: the follower change today; %1 is &quot;+40&quot;</extracomment>
        <translation>%1/Tag</translation>
    </message>
    <message>
        <source>%1 today</source>
        <extracomment>Summary bar: the follower change today; %1 is &quot;+40&quot;</extracomment>
        <translation>%1 heute</translation>
    </message>
</context>
<context>
    <name>TextSizeChoice</name>
    <message>
        <source>Text size</source>
        <extracomment>Settings row label, followed by the three sizes</extracomment>
        <translation>Textgröße</translation>
    </message>
    <message>
        <source>Large</source>
        <extracomment>A text size, on a small button after &quot;Default&quot;; one short word</extracomment>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Larger</source>
        <extracomment>A text size, on a small button after &quot;Large&quot;; one short word</extracomment>
        <translation>Größer</translation>
    </message>
    <message>
        <source>Default</source>
        <extracomment>The standard text size, on a small button; one short word</extracomment>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>Tile</name>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Spoken: a tile&apos;s number; %1 is the number as shown (&quot;48K&quot;)</extracomment>
        <translation>
            <numerusform>%1 Aufruf</numerusform>
            <numerusform>%1 Aufrufe</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Spoken: a tile&apos;s number; %1 is the number as shown (&quot;48K&quot;)</extracomment>
        <translation>
            <numerusform>%1 Like</numerusform>
            <numerusform>%1 Likes</numerusform>
        </translation>
    </message>
    <message>
        <source>trial reel</source>
        <translation>Test-Reel</translation>
    </message>
    <message>
        <source>reel</source>
        <translation>Reel</translation>
    </message>
    <message>
        <source>carousel</source>
        <extracomment>A post of several pictures or videos</extracomment>
        <translation>Karussell</translation>
    </message>
    <message>
        <source>photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>post</source>
        <translation>Beitrag</translation>
    </message>
</context>
<context>
    <name>TopBar</name>
    <message>
        <source>Close settings</source>
        <extracomment>Accessible name of the × button while the settings page is open</extracomment>
        <translation>Einstellungen schließen</translation>
    </message>
    <message>
        <source>More</source>
        <extracomment>Accessible name of the ··· button that opens the menu</extracomment>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Tallywick menu</source>
        <translation>Tallywick-Menü</translation>
    </message>
    <message>
        <source>waiting for Instagram…</source>
        <extracomment>Top bar caption while the browser&apos;s sign-in runs</extracomment>
        <translation>warte auf Instagram…</translation>
    </message>
    <message>
        <source>demo data · log in with instagram</source>
        <extracomment>Top bar caption over the demo numbers; a click on it opens the sign-in. &quot; · &quot; parts the two halves, read as a pause</extracomment>
        <translation>Demodaten · mit Instagram anmelden</translation>
    </message>
    <message>
        <source>signed in, waiting for Instagram</source>
        <extracomment>Top bar caption: signed in, the account&apos;s name has not arrived yet</extracomment>
        <translation>angemeldet, warte auf Instagram</translation>
    </message>
</context>
<context>
    <name>TrayItem</name>
    <message>
        <source>%1 (demo)</source>
        <extracomment>The tray&apos;s tooltip while no account is signed in: %1 is a made-up count such as &quot;13K&quot;.</extracomment>
        <translation>%1 (Demo)</translation>
    </message>
    <message>
        <source>Tallywick %1</source>
        <extracomment>The tray&apos;s tooltip: the app&apos;s name and the newest post&apos;s count (&quot;Tallywick 48K&quot;).</extracomment>
        <translation>Tallywick %1</translation>
    </message>
    <message>
        <source>Open Panel</source>
        <translation>Panel öffnen</translation>
    </message>
</context>
</TS>
