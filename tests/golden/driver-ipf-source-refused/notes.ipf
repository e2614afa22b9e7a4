Hello.
Bye.
