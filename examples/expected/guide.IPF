:userdoc.
:docprof toc=123456.
:title.Quorlix&colon. the example book
:ctrldef.
:ctrl ctrlid=new1 controls='ESC SEARCH PRINT INDEX CONTENTS BACK FORWARD' coverpage.
:ectrldef.

:h1 res=1 global id=h1.Welcome

.br
:font facename=Helv size=14x8.:color fc=blue bc=default.
Welcome

:font facename=default size=0x0.:color fc=default bc=default.
.br

.br
Quorlix turns a plain text file into IPF source, the tagged language from
which an IPF compiler builds an online book or the help of a program&per. You
write headings, :link reftype=hd res=11.running text:elink., indented :link reftype=hd res=12.lists:elink. and a few two-letter :link reftype=hd res=9.dot
commands:elink. in any text editor, and Quorlix writes one panel for each
heading, with links, an index, :link reftype=hd res=15.fonts:elink., :link reftype=hd res=17.footnotes:elink. and :link reftype=hd res=18.pictures:elink.&per.

:artwork align=center name='logo.BMP'.

:p.
This book is written in Quorlix markup itself&per. Read it online to learn the
markup, and read its source, guide&per.txt, to see how each panel was made&per. The
:link reftype=hd res=7.ini file:elink. guide&per.INI sets the special characters that the source uses&per.

.br

:h1 res=2 global id=h2.Getting started

.br
:font facename=Helv size=14x8.:color fc=blue bc=default.
Getting started

:font facename=default size=0x0.:color fc=default bc=default.
.br

.br
Quorlix reads one source document and one :link reftype=hd res=7.ini file:elink.&per. It writes the IPF
file, and on request a :link reftype=hd res=27.help table:elink. and a :link reftype=hd res=28.panel ID file:elink. for the program that
shows the help&per. These panels tell you how to run it and what goes into the
two input files&per.
:p.
Topics&colon.
.br
:link reftype=hd res=3.Command line  :elink.
.br
:link reftype=hd res=4.Compiling the book  :elink.
.br
:link reftype=hd res=5.Conditional sections  :elink.
.br
:link reftype=hd res=6.Source formats  :elink.
.br
:link reftype=hd res=7.Ini file  :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=8.Headings and panels  :elink.
.br


.br

:h2 res=3 global id=h3.Command line
:i1.Command line

.br
:font facename=default size=0x0.:color fc=default bc=default.
Command line
.br

.br
Call the program with the source file, the :link reftype=hd res=7.ini file:elink. and two kinds of
options, in any order&colon.
:font facename=Courier size=10x6.:color fc=default bc=default.
:lines.
quorlix /q '#os2' guide&per.txt guide&per.INI:elines.

:font facename=default size=0x0.:color fc=default bc=default.

:p.
The argument that contains &per.ini is the ini file&per. Without one, Quorlix
takes the name of the source with the extension INI&per. The IPF file always
gets the name of the source with the extension IPF, so guide&per.txt gives
guide&per.IPF&per. All arguments are read in lower case&per.
:p.
The switch 
:font facename=Courier size=10x6.:color fc=default bc=default.
/q
:font facename=default size=0x0.:color fc=default bc=default.
silences the notes about :link reftype=hd res=9.dot commands:elink. that Quorlix does not
know&per. An argument that begins with a hash sign defines a condition name for
:link reftype=hd res=5.conditional sections:elink.&per. Quote it, because a shell takes a word that begins
with a hash sign for the start of a comment&per.
:p.
A run that ends normally exits with the code 0, a run that stops at an
error with 1, and a run that cannot write a file with 2&per. After an error
stop Quorlix beeps and waits for a key, unless its input has ended&per.

.br

:h2 res=4 global id=h4.Compiling the book
:i1.Compiling the book

.br
:font facename=default size=0x0.:color fc=default bc=default.
Compiling the book
.br

.br
Quorlix writes IPF source&per. An IPF compiler turns it into the online book
guide&per.INF, or, without its option for books, into a help library for a
program&per.
:p.
On Linux and Windows use the IPF compiler of the Open Watcom tools,

:font facename=Courier size=10x6.:color fc=default bc=default.
wipfc -i guide&per.IPF
:font facename=default size=0x0.:color fc=default bc=default.
&per.
:p.
This panel has two variants&per. Converted with the condition name os2 on the
:link reftype=hd res=3.command line:elink., the book shows the OS/2 variant, and without it the other
one&per.

.br

:h2 res=5 global id=h5.Conditional sections
:i1.Conditional sections

.br
:font facename=default size=0x0.:color fc=default bc=default.
Conditional sections
.br

.br
One source can hold variants&per. A dot line IF with a name starts a section
that is converted only when that name was given on the :link reftype=hd res=3.command line:elink., with a
hash sign before it&per. The line EL turns the state round, and the line EN
ends the conditional part, so that all text is converted again&per. Write them
as :link reftype=hd res=9.dot commands:elink., &per.IF os2, &per.EL and &per.EN, on lines of their own&per.
:p.
Sections do not nest&colon. each of the three lines simply sets whether the text
that follows is converted&per. Headings in a section that is left out do not
count, so the panels keep their numbers in all passes&per. Dot commands in such
a section still take effect, except :link reftype=hd res=9.heading lines:elink.&per.

.br

:h2 res=6 global id=h6.Source formats
:i1.Source formats

.br
:font facename=default size=0x0.:color fc=default bc=default.
Source formats
.br

.br
The :link reftype=hd res=7.ini file:elink. chooses one of three source formats for the whole document,
and every line of the source must end with CR LF&per. :hp5.The soft format:ehp5. is for
text typed in an editor that wraps lines by itself&per.
.br
A line end counts only after a sentence end, which is a full stop, a
colon, a semicolon, a question mark or an exclamation mark&per. This sentence
runs over line ends in the source and still flows as one text&per.
.br
This one starts on a new line, because the line before it ends a sentence&per.
:p.
An empty line starts a new paragraph&per. These are the three kinds of
paragraph separation&colon. the lines join, a line break, or a new paragraph&per.
:p.
:hp5.The hard format:ehp5. counts every line end&colon. each source line becomes a line of
the book, and an empty line starts a paragraph&per. :hp5.The star4 format:ehp5. reads
the files of a word processor, with hard and soft returns and protected
blanks&per.

.br

:h2 res=7 global id=h7.Ini file
:i1.Ini file

.br
:font facename=default size=0x0.:color fc=default bc=default.
Ini file
.br

.br
The ini file sets up a conversion&per. Its first line is never read, so it can
hold a comment, and every other line has the form function = value&per. A line
that begins with a slash is a comment&per. Quorlix looks for the name of the
function in the whole line, the value included, so keep such words out of
values&per.
:p.
Thirteen functions must be given, each exactly once&colon. language, source
format, :link reftype=hd res=12.list:elink. chars, index char, more links, :link reftype=hd res=16.toggle:elink., ending, link to sub,
link to next, Help Subtable Start ID, helptable filename, Panel ID filename
and letter&per. Any number of font lines may follow&per. Every faulty line is shown
with a message, and then the run stops&per.

.br

:h1 res=8 global id=h8.Headings and panels

.br
:font facename=Helv size=14x8.:color fc=blue bc=default.
Headings and panels

:font facename=default size=0x0.:color fc=default bc=default.
.br

.br
Every heading of the source becomes a panel of the book, and its title
becomes the title of the panel and its line in the contents&per.
:p.
Topics&colon.
.br
:link reftype=hd res=9.Heading lines  :elink.
.br
:link reftype=hd res=10.Display options  :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=11.Running text  :elink.
.br


.br

:h2 res=9 global id=h9.Heading lines
:i1 id=i6.Heading
:i2 refid=i6.lines

.br
:font facename=default size=0x0.:color fc=default bc=default.
Heading lines
.br

.br
A heading line is a line with a dot and a digit from 1 to 6, the level of
the heading&per. The title is the line after it&per. In the soft format, end the
title with an empty line, or the text that follows joins the title&per.
:p.
A line that begins with a dot is a dot command&per. Quorlix reads the two
letters after the dot, in upper or lower case, and the rest of the line is
their argument&per. The text of a dot command is written to the IPF file as it
stands, so write &amp.amp&per. for an ampersand and &amp.colon&per. for a colon in the
texts of &per.TI and &per.FT&per.
:p.
A panel whose heading has sub-headings ends with links to them after the
caption of link to sub, and with a link to the panel that follows them
after the caption of link to next&per. You find both at the end of the panel
Headings and panels&per.:i1.dot command
:i2 refid=i6.level


.br

:h2 res=10 global id=h10.Display options
:i1.Display options

.br
:font facename=default size=0x0.:color fc=default bc=default.
Display options
.br

.br
The command &per.DP sets, for :link reftype=hd res=9.heading levels:elink., what happens to their titles&per.
.br
Digits choose the levels, and no digit means all six&per. Without further marks
the title is repeated as the first line of the panel&per. A font letter repeats
it in that font, a hash sign makes the title a :link reftype=hd res=20.keyword:elink. for :link reftype=hd res=20.automatic links:elink.,
a second hash sign makes it an index entry too, and a comma turns a title
of the form surname, first name round&per. A minus sign switches all of this
off&per.
:p.
This book begins with three such lines&colon. &per.DP for all levels, &per.DP 1 H for
the chapter titles in the font H, and &per.DP 2 ## for the level 2 titles,
which are keywords and index entries&per.

.br

:h1 res=11 global id=h11.Running text

.br
:font facename=Helv size=14x8.:color fc=blue bc=default.
Running text

:font facename=default size=0x0.:color fc=default bc=default.
.br

.br
Running text flows in paragraphs&per. Indentation at the start of a line makes
:link reftype=hd res=12.lists:elink. and margins, and a few :link reftype=hd res=9.dot commands:elink. keep line ends as they are&per.:i1.running text

:p.
Topics&colon.
.br
:link reftype=hd res=12.Lists  :elink.
.br
:link reftype=hd res=13.Margins and blocks  :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=14.Fonts and pictures  :elink.
.br


.br

:h2 res=12 global id=h12.Lists
:i1 id=i11.Lists

.br
:font facename=default size=0x0.:color fc=default bc=default.
Lists
.br

.br
A line that begins with a list character:i1.list character
 and a blank is a list item&per. The
position of the character in the ini value list chars is the level&per. This
book uses the hyphen for the first level and the asterisk for the second&colon.
:ul compact.
:li.
a hyphen and a blank start an item of the first level,
and an indented line continues it,
:ul compact.
:li.
an asterisk starts an item of the second level,
:li.
and another one stays on that level,
:eul.
:li.
a hyphen goes back to the first level&per.
:eul.

:p.
A line at the left edge after an empty line ends the lists&per. After the
command &per.OL, or &per.SL, the next lists are numbered, and after &per.UL they have
bullets again&colon.
:ol compact.
:li.
write the source,
:ul compact.
:li.
with an editor of your choice,
:eul.
:li.
convert it with Quorlix,
:li.
compile the IPF file&per.
:eol.

:p.
An inner list keeps its own kind, so the bullets above close before the
numbers do&per.

.br

:h2 res=13 global id=h13.Margins and blocks


:i1.Margins and blocks

.br
:font facename=default size=0x0.:color fc=default bc=default.
Margins and blocks
.br

.br
With &per.AM ON, indentation at the start of a line becomes a left margin&per.
:lm margin=4.
:p.
This paragraph is indented by four blanks in the source, so it stands
at a margin of four&per.
:lm margin=1.
:p.
Back at the left edge, the margin is one again&per. The command &per.AM OFF ends
margin mode, and &per.LM with a number sets a margin of its own&per.
:lm margin=8.
:p.
This paragraph follows &per.LM 8&per.
:lm margin=1.
:p.
Between &per.BA and &per.BE, or &per.FM OFF and &per.FM ON, the lines stay as they are&colon.:lines.
  Roses are red,
    the line ends stay,
      and so do the blanks&per.:elines.

:p.
Between &per.OC ON and &per.OC OFF the lines are centred&colon.
:lines align=center.
Quorlix
plain text in, IPF out:elines.

.br

:h1 res=14 global id=h14.Fonts and pictures

.br
:font facename=Helv size=14x8.:color fc=blue bc=default.
Fonts and pictures

:font facename=default size=0x0.:color fc=default bc=default.
.br

.br
:link reftype=hd res=15.Fonts:elink., highlighting, :link reftype=hd res=17.footnotes:elink. and :link reftype=hd res=18.pictures:elink. are set by :link reftype=hd res=9.dot commands:elink. and by
a few special characters that the :link reftype=hd res=7.ini file:elink. chooses&per.
:p.
Topics&colon.
.br
:link reftype=hd res=15.Fonts  :elink.
.br
:link reftype=hd res=16.Toggles  :elink.
.br
:link reftype=hd res=17.Footnotes  :elink.
.br
:link reftype=hd res=18.Pictures  :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=19.Links and the index  :elink.
.br


.br

:h2 res=15 global id=h15.Fonts
:i1 id=i13.Fonts

.br
:font facename=default size=0x0.:color fc=default bc=default.
Fonts
.br

.br
Font lines in the :link reftype=hd res=7.ini file:elink. give a letter a face name, a size, a code page
and colours&per. A colour word in lower case sets the foreground, one with a
capital first letter the background, and the word omitlinks keeps
:link reftype=hd res=20.automatic links:elink. out of text in that font&per.
:font facename='Tms Rmn' size=12x7.:color fc=default bc=default.

:p.
This paragraph is set in the font T, which &per.SF T switches on&per.
:font size=0x0 facename=default.:color fc=black bc=yellow.

:p.
This one is black on yellow, in the font Y&per.
:font facename=default size=0x0.:color fc=default bc=default.

:p.
The command &per.SN, or &per.SF alone, goes back to the default font&per.
:p.
The command &per.SA, or &per.AF, chooses the alternate font that the first :link reftype=hd res=16.toggle:elink.
character switches on and off&per. This book uses the font C for names such as

:font facename=Courier size=10x6.:color fc=default bc=default.
guide&per.txt
:font facename=default size=0x0.:color fc=default bc=default.
and the tilde as the font toggle&per.

.br

:h2 res=16 global id=h16.Toggles
:i1 id=i15.Toggles

.br
:font facename=default size=0x0.:color fc=default bc=default.
Toggles
.br

.br
The toggle characters:i1.toggle characters
 of the :link reftype=hd res=7.ini file:elink. switch highlighting on and off&per.
.br
This book uses the tilde for the font, the grave accent for :hp1.italic:ehp1., the
at sign for :hp2.bold:ehp2., the backslash for :hp5.underlined:ehp5. text, and the dollar
sign, the per cent sign and the closing square bracket for :hp8.red:ehp8.:color fc=default bc=default., :hp9.pink
:ehp9.:color fc=default bc=default.and :hp4.blue:ehp4.:color fc=default bc=default. text&per. Two toggles together give :hp3.bold italic:ehp3., and
:hp7.underlined bold:ehp7. text&per.
:p.
A toggle that is still on at the next heading is reported&per.

.br

:h2 res=17 global id=h17.Footnotes


:i1 id=i16.Footnotes

.br
:font facename=default size=0x0.:color fc=default bc=default.
Footnotes
.br

.br
The command &per.FU with two characters chooses the characters that begin and
end a footnote, in this book the braces&per. A footnote
:link refid=fn1 reftype=fn.*:elink.
is marked by a link, an asterisk unless &per.FT sets
another text&per.
:p.
The text of &per.FT may begin with a picture character
:artwork runin name='note.BMP'.
:artlink.
:link refid=fn2 reftype=fn.:eartlink.
, and then the picture is the link&per.:i1 id=i17.footnote


.br

:fn id=fn1.:p.
A footnote opens in a
small window of its own&per.
:efn.
:fn id=fn2.:p.
This link is the
picture note&per.BMP&per.
:efn.
:h2 res=18 global id=h18.Pictures
:i1 id=i18.Pictures

.br
:font facename=default size=0x0.:color fc=default bc=default.
Pictures
.br

.br
The command &per.BM writes a centred picture, like the one on the first panel&per.
The command &per.BT gives a character a picture, here the less-than sign, 
:artwork runin name='note.BMP'.
so
that the character stands for the picture in the text&per. The file name gets
the extension BMP when it has none&per.
:p.
Write &per.BT with the character alone to make it an ordinary character again&per.

.br

:h1 res=19 global id=h19.Links and the index

.br
:font facename=Helv size=14x8.:color fc=blue bc=default.
Links and the index

:font facename=default size=0x0.:color fc=default bc=default.
.br

.br
Quorlix links the words of the :link reftype=hd res=11.running text:elink. to the panels that explain
them and builds the index of the book from marked words&per.
:p.
Topics&colon.
.br
:link reftype=hd res=20.Automatic links  :elink.
.br
:link reftype=hd res=21.Index markers  :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=23.Tables and windows  :elink.
.br


.br

:h2 res=20 global id=h20.Automatic links
:i1.Automatic links

.br
:font facename=default size=0x0.:color fc=default bc=default.
Automatic links
.br

.br
A word or a phrase that is a keyword:i1 id=i20.keyword
 leads to the panel that defines it,
without any markup where it is used&per. The commands &per.SW and &per.IN define the
keyword that follows them, and :link reftype=hd res=21.index markers:elink. do the same for the marked
words&per. A word may carry one of the endings of the :link reftype=hd res=7.ini file:elink., so the keyword
:link reftype=hd res=17.footnote:elink. also links :link reftype=hd res=17.footnotes:elink., and a final vowel is ignored&per.
:p.
Each keyword is linked once in a panel, never in the panel that defines
it, and never in headings, in footnotes or in a font with omitlinks&per. A
phrase links only where all its words follow each other&per.
:p.
After &per.EX with a program name, keywords start that program&colon. on OS/2 you
can open the source of this book in the :link reftype=launch object='e.exe' data='guide.txt'.system editor:elink.&per.:i1 id=i21.phrase


.br

:h2 res=21 global id=h21.Index markers
:i1.Index markers

.br
:font facename=default size=0x0.:color fc=default bc=default.
Index markers
.br

.br
The index character of the :link reftype=hd res=7.ini file:elink. marks the word after it for the index,
and this book uses the circumflex:i1 id=i24.circumflex
 for it&per. With a colon after the index
character the entry runs to the next colon, as in the marked phrase:i1.marked phrase
 here,
and with a semicolon at its end it is a name, listed surname first, as for
Anna Beispiel:i1.Beispiel, Anna
 here&per. Accented letters stay in names, because the ini file
:link reftype=hd res=12.lists:elink. them as letters&colon. JosÇ MÅller:i1.MÅller, JosÇ
 is listed as MÅller, JosÇ&per.
The commands &per.ST, &per.IC and &per.IZ choose another index character, as here the
equals:i1 id=i30.equals
 sign&per.
The name commands &per.SV, &per.IT and &per.IV make a name a :link reftype=hd res=20.keyword:elink. and an index
entry, here for Max and Erika Mustermann, who share the surname, and for
:link reftype=hd res=22.Jane Doe:elink.&per.:i1 id=i32.Mustermann
:i2 refid=i32.Max
:i2 refid=i32.Erika

:p.
Topics&colon.
.br
:link reftype=hd res=22.Doe, Jane  :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=23.Tables and windows  :elink.
.br


.br

:h3 res=22 global id=h22.Doe, Jane

.br
:font facename=default size=0x0.:color fc=default bc=default.
Jane Doe
.br

.br
This panel stands for the entry of a person&per. Its title, surname first, is
repeated first name first, and it is the :link reftype=hd res=20.keyword:elink. that leads here from the
words Jane Doe&per.:i1.Doe, Jane


.br

:h1 res=23 global id=h23 group=70 x=left y=top width=30% height=100%.Tables and windows
:link reftype=hd res=24 vpx=right vpy=bottom vpcx=70% vpcy=100% auto dependent.

.br
:font facename=Helv size=14x8.:color fc=blue bc=default.
Tables and windows

:font facename=default size=0x0.:color fc=default bc=default.
.br

.br
Pick a topic&per. In this chapter the :link reftype=hd res=25.window layouts:elink. keep this panel in the
narrow window on the left and show the topics on the right&per.
:p.
Topics&colon.
.br
:link reftype=hd res=24 vpx=right vpy=bottom vpcx=70% vpcy=100%.Text graphics  :elink.
.br
:link reftype=hd res=25 vpx=right vpy=bottom vpcx=70% vpcy=100%.Window layouts  :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=26.Help for programs  :elink.
.br


.br

:h2 res=24 global id=h24 group=71.Text graphics
:i1.Text graphics

.br
:font facename=default size=0x0.:color fc=default bc=default.
Text graphics
.br

.br
Between &per.LI with a corner and a junction character and &per.LI alone, the
lines are drawn with box characters&colon.:cgraphic.:font facename=Courier size=10x6.:color fc=default bc=default.
 …ÕÕÕÕÕÕÕÕÕÕÕ—ÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕª
 ∫ format    ≥ line ends that count               ∫
 «ƒƒƒƒƒƒƒƒƒƒƒ≈ƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒ∂
 ∫ soft      ≥ after sentence ends, empty lines   ∫
 ∫ hard      ≥ every line end                     ∫
 ∫ star4     ≥ hard returns                       ∫
 »ÕÕÕÕÕÕÕÕÕÕÕœÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕÕº
:ecgraphic.

:font facename=default size=0x0.:color fc=default bc=default.

:p.
The characters after &per.LI say how the frame is drawn&colon.
:ul compact.
:li.
the first is the corner character, here the plus sign,
:li.
the second is the junction character, here the asterisk,
:li.
the third, if there is one, marks the lines that are drawn double; here
it is the exclamation mark before the first corner&per.
:eul.

:p.
Hyphens and bars between the corners and junctions become the lines&per.

.br

:h2 res=25 global id=h25 group=71.Window layouts
:i1.Window layouts

.br
:font facename=default size=0x0.:color fc=default bc=default.
Window layouts
.br

.br
The command &per.WA, or &per.FA, before a heading shows that heading's panel and
its sub-panels side by side&per. The words hori and verti, each followed by a
per cent value, divide the help window, and the words I and III let the
first or the last window take the whole width or height&per. This chapter
uses &per.WA verti 30, the next one &per.FA hori 30&per.

.br

:h1 res=26 global id=h26 group=79 x=left y=top width=100% height=30%.Help for programs
:link reftype=hd res=27 vpx=right vpy=bottom vpcx=100% vpcy=70% auto dependent.

.br
:font facename=Helv size=14x8.:color fc=blue bc=default.
Help for programs

:font facename=default size=0x0.:color fc=default bc=default.
.br

.br
A program shows its help with the :link reftype=hd res=27.help table:elink. and the panel IDs that
Quorlix writes beside the IPF file&per.
:p.
Topics&colon.
.br
:link reftype=hd res=27 vpx=right vpy=bottom vpcx=100% vpcy=70%.Help table  :elink.
.br
:link reftype=hd res=28 vpx=right vpy=bottom vpcx=100% vpcy=70%.Panel ID file  :elink.
.br



.br

:h2 res=27 global id=h27 group=80.Help table
:i1.Help table

.br
:font facename=default size=0x0.:color fc=default bc=default.
Help table
.br

.br
The command &per.RC names the window or control that the panel explains&per. A
main identifier alone stands for a window, a main identifier, a comma and
a sub identifier for a control of it, and a comma and a sub identifier for
a control of the window last named&per. At the end Quorlix writes the help
table file, here guide&per.RC, for the resource script of the program&per.

.br

:h2 res=28 global id=h28 group=80.Panel ID file
:i1.Panel ID file

.br
:font facename=default size=0x0.:color fc=default bc=default.
Panel ID file
.br

.br
The command &per.ID with a name writes the number of its panel under that name
into the panel ID file, here guide&per.PAN, as a C definition or, with pascal
in the language line of the :link reftype=hd res=7.ini file:elink., as a Pascal constant&per.
.br
:euserdoc.
