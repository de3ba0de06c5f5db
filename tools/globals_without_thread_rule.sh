#!/usr/bin/env bash
# Lists the mutable globals declared in the program's headers and whether a
# comment says which thread touches them. A global without one falls under
# the default rule (README, "For developers"): the GUI thread only.
#   tools/globals_without_thread_rule.sh           every global, then the counts
#   tools/globals_without_thread_rule.sh --missing only those without one
# Counted: extern variables, inline variables and static data members that
# are neither const nor constexpr, and thread_local variables. Resource
# texts (TResString) are left out: their class says how threads share them.
# A comment counts when it is on the declaration's line or in the block of
# full-line comments just above it (or above the run of declarations it
# ends, with no blank line, brace or access label between), and names a
# thread, the GUI, an atomic, a mutex or a lock.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
missing_only=0
[ "${1:-}" = "--missing" ] && missing_only=1

find core widgets ports instruments webvisu editing shell -name '*.h' | sort |
  MISSING_ONLY=$missing_only perl -e '
use strict;
use warnings;
my $rule = qr/\b(threads?|gui|atomic|mutex|locks?|locked)\b/i;
my ($with, $without, $texts) = (0, 0, 0);
while (my $file = <STDIN>) {
  chomp $file;
  open(my $fh, "<", $file) or die "$file: $!";
  my @lines = <$fh>;
  close $fh;
  for my $i (0 .. $#lines) {
    my $line = $lines[$i];
    my ($code, $comment) = $line =~ m{^(.*?)(//.*)?$}s;
    $comment //= "";
    next unless $code =~ /^\s*(?:extern\s+(?!"C")|(?:static\s+)?inline\s+|static\s+|(?:static\s+)?thread_local\s+)/;
    next if $code =~ /^\s*static_assert\b/;
    # The declarator: up to the initializer or the end of the statement,
    # with template arguments taken out; a parenthesis left is a function,
    # unless it holds a function pointer.
    my $decl = $code;
    $decl =~ s/\s*(?:=|\{|;).*$//s;
    1 while $decl =~ s/<[^<>]*>//g;
    next if $decl =~ /\b(?:class|struct|enum|union|using|typedef|template|friend|constexpr|consteval)\b/;
    my $name;
    if ($decl =~ /\(\s*\*\s*(\w+)\s*\)\s*\(/) {
      $name = $1;
    } else {
      next if $decl =~ /\(/;
      next unless $decl =~ /(\w+)\s*(?:\[[^\]]*\]\s*)*$/;
      $name = $1;
      # A const object or a const pointer; a pointer to const can change.
      next if $decl =~ /\*\s*const\s+\w+\s*(?:\[[^\]]*\]\s*)*$/;
      next if $decl =~ /\bconst\b/ && $decl !~ /\*\s*\w+\s*(?:\[[^\]]*\]\s*)*$/;
    }
    if ($code =~ /\bTResString\b/) {
      ++$texts;
      next;
    }
    my $has = $comment =~ $rule;
    # Up over the declarations of the same run to the comment block above.
    my $j = $i - 1;
    my $stop = sub {
      my $up = $lines[$_[0]];
      return $up =~ /^\s*$/ || $up =~ /^\s*(?:public|private|protected)\s*(?:\w+\s*)?:/ ||
        ($up =~ /[{}]\s*;?\s*(?:\/\/.*)?$/ && $up !~ m{^\s*//});
    };
    --$j while $j >= 0 && !$stop->($j) && $lines[$j] !~ m{^\s*//};
    for (; !$has && $j >= 0 && $lines[$j] =~ m{^\s*//}; --$j) {
      $has = 1 if $lines[$j] =~ $rule;
    }
    $has ? ++$with : ++$without;
    next if $ENV{MISSING_ONLY} && $has;
    printf "%s:%d: %s: %s\n", $file, $i + 1, $name, $has ? "thread comment" : "default rule";
  }
}
printf "\nmutable globals: %d, with a thread comment: %d, under the default rule: %d (resource texts left out: %d)\n",
  $with + $without, $with, $without, $texts;
'
