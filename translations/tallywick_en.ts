<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
</TS>
