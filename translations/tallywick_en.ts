<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AccessibleViews</name>
    <message numerus="yes">
        <source>%1, %n post(s)</source>
        <extracomment>A tab as a screen reader says it: %1 is the tab&apos;s name (&quot;posted&quot;), %n how many posts it holds.</extracomment>
        <translation>
            <numerusform>%1, %n post</numerusform>
            <numerusform>%1, %n posts</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Breakouts</name>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its views in short form (&quot;48K&quot;). &quot;Usual&quot;: what the account&apos;s posts usually have at that age.</extracomment>
        <translation>
            <numerusform>Your post is at %1 your usual at %2 — %3 view</numerusform>
            <numerusform>Your post is at %1 your usual at %2 — %3 views</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a post is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the post&apos;s age (&quot;6h&quot;), %3 its likes in short form (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>Your post is at %1 your usual at %2 — %3 like</numerusform>
            <numerusform>Your post is at %1 your usual at %2 — %3 likes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its views (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>Your reel is at %1 your usual at %2 — %3 view</numerusform>
            <numerusform>Your reel is at %1 your usual at %2 — %3 views</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a reel (a short video) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 the reel&apos;s age (&quot;6h&quot;), %3 its likes (&quot;48K&quot;).</extracomment>
        <translation>
            <numerusform>Your reel is at %1 your usual at %2 — %3 like</numerusform>
            <numerusform>Your reel is at %1 your usual at %2 — %3 likes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 views</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its views.</extracomment>
        <translation>
            <numerusform>Your trial reel is at %1 your usual at %2 — %3 view</numerusform>
            <numerusform>Your trial reel is at %1 your usual at %2 — %3 views</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2 — %3 likes</source>
        <extracomment>A notification that a trial reel (a reel shown first to non-followers only) is far above the account&apos;s usual. %1 is a multiple (&quot;2.1×&quot;), %2 its age (&quot;6h&quot;), %3 its likes.</extracomment>
        <translation>
            <numerusform>Your trial reel is at %1 your usual at %2 — %3 like</numerusform>
            <numerusform>Your trial reel is at %1 your usual at %2 — %3 likes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your post is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>Your post is at %1 your usual at %2, and %n more post is taking off</numerusform>
            <numerusform>Your post is at %1 your usual at %2, and %n more posts are taking off</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>Your reel is at %1 your usual at %2, and %n more post is taking off</numerusform>
            <numerusform>Your reel is at %1 your usual at %2, and %n more posts are taking off</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Your trial reel is at %1 your usual at %2, and %n more posts are taking off</source>
        <extracomment>A notification of several posts far above the account&apos;s usual, named by the best, a trial reel. %1 is its multiple (&quot;3.1×&quot;), %2 its age (&quot;6h&quot;); %n (2 or more) the other posts.</extracomment>
        <translation>
            <numerusform>Your trial reel is at %1 your usual at %2, and %n more post is taking off</numerusform>
            <numerusform>Your trial reel is at %1 your usual at %2, and %n more posts are taking off</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Hero</name>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Spoken: the hero&apos;s big number and its unit; %1 is the number as shown (&quot;12K&quot;)</extracomment>
        <translation>
            <numerusform>%1 view</numerusform>
            <numerusform>%1 views</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Spoken: the hero&apos;s big number and its unit; %1 is the number as shown (&quot;12K&quot;)</extracomment>
        <translation>
            <numerusform>%1 like</numerusform>
            <numerusform>%1 likes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>reach %1 accounts</source>
        <extracomment>Spoken: the accounts the post reached; %1 is the number as shown (&quot;8.1K&quot;)</extracomment>
        <translation>
            <numerusform>reach %1 account</numerusform>
            <numerusform>reach %1 accounts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 like(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 like</numerusform>
            <numerusform>%1 likes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 comment(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 comment</numerusform>
            <numerusform>%1 comments</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 save(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 save</numerusform>
            <numerusform>%1 saves</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 share(s)</source>
        <extracomment>Spoken count; %1 is the number as shown (&quot;1.2K&quot;)</extracomment>
        <translation>
            <numerusform>%1 share</numerusform>
            <numerusform>%1 shares</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>views</source>
        <extracomment>The unit after the hero&apos;s big number (its count picks the form); at most about 10 characters</extracomment>
        <translation>
            <numerusform>view</numerusform>
            <numerusform>views</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>likes</source>
        <extracomment>The unit after the hero&apos;s big number (its count picks the form); at most about 10 characters</extracomment>
        <translation>
            <numerusform>like</numerusform>
            <numerusform>likes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>accounts</source>
        <extracomment>After the reach: the accounts that saw the post (the count picks the form); about 15 characters</extracomment>
        <translation>
            <numerusform>account</numerusform>
            <numerusform>accounts</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryView</name>
    <message numerus="yes">
        <source>usual: middle half of %1 earlier posts at each age</source>
        <extracomment>Legend of the band on the post&apos;s chart: the middle half (25th to 75th percentile) of the earlier posts at each age</extracomment>
        <translation>
            <numerusform>usual: middle half of %1 earlier post at each age</numerusform>
            <numerusform>usual: middle half of %1 earlier posts at each age</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The usual is the median of %1 earlier posts at the same age, %2; the middle half of them had %3 to %4.</source>
        <extracomment>Spoken description of the post&apos;s chart: %1 is the number of earlier posts, %2 their median, %3 to %4 the middle half</extracomment>
        <translation>
            <numerusform>The usual is the median of %1 earlier post at the same age, %2; the middle half of them had %3 to %4.</numerusform>
            <numerusform>The usual is the median of %1 earlier posts at the same age, %2; the middle half of them had %3 to %4.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SummaryBar</name>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Summary bar: the tab&apos;s views added up; %1 is the number as shown (&quot;1.2M&quot;)</extracomment>
        <translation>
            <numerusform>%1 view</numerusform>
            <numerusform>%1 views</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Summary bar: the tab&apos;s likes added up; %1 is the number as shown (&quot;1.2M&quot;)</extracomment>
        <translation>
            <numerusform>%1 like</numerusform>
            <numerusform>%1 likes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Tile</name>
    <message numerus="yes">
        <source>%1 views</source>
        <extracomment>Spoken: a tile&apos;s number; %1 is the number as shown (&quot;48K&quot;)</extracomment>
        <translation>
            <numerusform>%1 view</numerusform>
            <numerusform>%1 views</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 likes</source>
        <extracomment>Spoken: a tile&apos;s number; %1 is the number as shown (&quot;48K&quot;)</extracomment>
        <translation>
            <numerusform>%1 like</numerusform>
            <numerusform>%1 likes</numerusform>
        </translation>
    </message>
</context>
</TS>
