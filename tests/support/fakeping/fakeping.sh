#!/bin/sh
# Stands in for the system ping in tests: the host (last argument) or FAKEPING_MODE picks the
# answer; outputs are those of iputils ping. Each run appends its host to FAKEPING_LOG.
for host; do :; done
[ -n "$FAKEPING_LOG" ] && echo "$host" >> "$FAKEPING_LOG"
mode=${FAKEPING_MODE:-$host}
case "$mode" in
  fail|noreply*)
    printf 'PING %s (%s) 56(84) bytes of data.\n\n--- %s ping statistics ---\n1 packets transmitted, 0 received, 100%% packet loss, time 0ms\n\n' "$host" "$host" "$host"
    exit 1 ;;
  unresolved*)
    printf 'ping: %s: Name or service not known\n' "$host" >&2
    exit 2 ;;
  hang*)
    [ -n "$FAKEPING_PIDFILE" ] && echo $$ > "$FAKEPING_PIDFILE"
    exec sleep 60 ;;
  ok)
    delay=1; pause=0 ;;
  d*s*)
    # d<delay>s<milliseconds to wait before answering>, for example d12s300
    delay=${mode#d}; delay=${delay%%s*}
    pause=${mode#*s}; pause=${pause%%.*} ;;
  *)
    delay=1; pause=0 ;;
esac
[ "$pause" -gt 0 ] && sleep "$(awk "BEGIN{print $pause/1000}")"
printf 'PING %s (%s) 56(84) bytes of data.\n64 bytes from %s: icmp_seq=1 ttl=64 time=%s.250 ms\n\n--- %s ping statistics ---\n1 packets transmitted, 1 received, 0%% packet loss, time 0ms\n' "$host" "$host" "$host" "$delay" "$host"
exit 0
