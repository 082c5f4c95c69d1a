<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAnswerClassHistogram</name>
    <message>
        <source>Unanswered</source>
        <translation>未作答</translation>
    </message>
</context>
<context>
    <name>CAnswerDetailInfo</name>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>用时</translation>
    </message>
    <message>
        <source>Answers</source>
        <translation>答案</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>%1/%2Page</source>
        <translation>%1/%2页</translation>
    </message>
</context>
<context>
    <name>CAnswerDetailListItem</name>
    <message>
        <source>StepUp</source>
        <translation>上台</translation>
    </message>
    <message>
        <source>StepDown</source>
        <translation>下台</translation>
    </message>
    <message>
        <source>MicUp</source>
        <translation>连麦</translation>
    </message>
    <message>
        <source>MicDown</source>
        <translation>下麦</translation>
    </message>
    <message>
        <source>Not Answer</source>
        <translation>未作答</translation>
    </message>
</context>
<context>
    <name>CAnswerPanel</name>
    <message>
        <source>Prev Question</source>
        <translation>上一题</translation>
    </message>
    <message>
        <source>Next Question</source>
        <translation>下一题</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Are you sure to Submit Answer?</source>
        <translation>确定提交答案吗？</translation>
    </message>
    <message>
        <source>You still have %1 unanswered questions, are you sure to submit</source>
        <translation>你还有%1道题未作答，确定提交吗</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CAnswerStatisticsInfo</name>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>用时</translation>
    </message>
    <message>
        <source>CNum</source>
        <translation>答题数</translation>
    </message>
    <message>
        <source>CRate</source>
        <translation>正确率</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>%1/%2Page</source>
        <translation>%1/%2页</translation>
    </message>
</context>
<context>
    <name>CAnswerStatisticsListItem</name>
    <message>
        <source>StepUp</source>
        <translation>上台</translation>
    </message>
    <message>
        <source>StepDown</source>
        <translation>下台</translation>
    </message>
    <message>
        <source>MicUp</source>
        <translation>连麦</translation>
    </message>
    <message>
        <source>MicDown</source>
        <translation>下麦</translation>
    </message>
</context>
<context>
    <name>CDovivavMainWindow</name>
    <message>
        <source>You have been forbid chat</source>
        <translation>你已被禁言</translation>
    </message>
    <message>
        <source>Chat message is over limit</source>
        <translation>消息内容超出长度限制</translation>
    </message>
    <message>
        <source>failed to send emotion</source>
        <translation>表情发送失败</translation>
    </message>
</context>
<context>
    <name>CEmptyRecordTip</name>
    <message>
        <source>No answer record</source>
        <translation>暂无答题记录</translation>
    </message>
</context>
<context>
    <name>CPublishPanel</name>
    <message>
        <source>Yours:</source>
        <translation>你的答案：</translation>
    </message>
    <message>
        <source>Corrects:</source>
        <translation>正确答案：</translation>
    </message>
    <message>
        <source>Not Answer</source>
        <translation>未作答</translation>
    </message>
</context>
<context>
    <name>CQuestionSheetPanel</name>
    <message>
        <source>SOps</source>
        <translation>单选题</translation>
    </message>
    <message>
        <source>MOps</source>
        <translation>多选题</translation>
    </message>
</context>
<context>
    <name>FormAnswerResult</name>
    <message>
        <source>Answer info</source>
        <translation>答题信息</translation>
    </message>
    <message>
        <source>Another</source>
        <translation>再来一题</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束答题</translation>
    </message>
    <message>
        <source>Answering</source>
        <translation>答题中</translation>
    </message>
    <message>
        <source>Answering...</source>
        <translation>答题中...</translation>
    </message>
    <message>
        <source>Answer End</source>
        <translation>答题结束</translation>
    </message>
    <message>
        <source>Publish Answer</source>
        <translation>公布答案</translation>
    </message>
    <message>
        <source>Hide Answer</source>
        <translation>隐藏答案</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Are you sure end answer?</source>
        <translation>确定结束答题吗？</translation>
    </message>
    <message>
        <source>After the end, students cannot answer.</source>
        <translation>结束后，学生将无法作答。</translation>
    </message>
    <message>
        <source>Are you sure to have another question?</source>
        <translation>确定再来一题吗？</translation>
    </message>
    <message>
        <source>Restarting to answer the question will not save the current question data.</source>
        <translation>重新出题将不会保存当前题目的数据。</translation>
    </message>
</context>
<context>
    <name>FormEndAnswerTip</name>
    <message>
        <source>End of answer, click "Publish Answer" to show analysis card on the student side.Please click "Hide Answer" to close the answer sheet.</source>
        <translation>答题已结束，点击“公布答案”可在学生端展示解析卡，点击“隐藏答案”可关闭答题卡。</translation>
    </message>
</context>
<context>
    <name>FormPartQuestionResult</name>
    <message>
        <source>Statistic</source>
        <translation>统计</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>People:</source>
        <translation>人数：</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>正确率：</translation>
    </message>
    <message>
        <source>Answer:</source>
        <translation>答案：</translation>
    </message>
</context>
<context>
    <name>FormQuestionNavigation</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>FormQuestionSetting</name>
    <message>
        <source>Answer Tool</source>
        <translation>答题器</translation>
    </message>
    <message>
        <source>Click to set the correct answer</source>
        <translation>点击设置正确答案</translation>
    </message>
    <message>
        <source>SPM</source>
        <translation>单题</translation>
    </message>
    <message>
        <source>MPM</source>
        <translation>多题</translation>
    </message>
    <message>
        <source>Pbm</source>
        <translation>题</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>开始答题</translation>
    </message>
    <message>
        <source>Failed to Set Question</source>
        <translation>设置题目失败</translation>
    </message>
</context>
<context>
    <name>FormTotalQuestionResult</name>
    <message>
        <source>Submit Rate</source>
        <translation>提交率</translation>
    </message>
    <message>
        <source>Correct Rate</source>
        <translation>正确率</translation>
    </message>
    <message>
        <source>Submit Num</source>
        <translation>提交人数</translation>
    </message>
</context>
<context>
    <name>CDovivavMainWindow</name>
    <message>
        <source>Group Room</source>
        <translation>小组教室</translation>
    </message>
    <message>
        <source>failed to apply join drill room</source>
        <translation>申请加入小组教室失败</translation>
    </message>
    <message>
        <source>Success to apply, waiting for the teacher's approval.</source>
        <translation>申请成功，等待老师同意</translation>
    </message>
    <message>
        <source>The teacher has added you to the group room, please speak actively</source>
        <translation>老师已将你加入小组教室，请积极发言</translation>
    </message>
    <message>
        <source>The teacher has finished the targeted guidance for you, please continue to study carefully</source>
        <translation>老师已结束对你的针对辅导，请继续认真学习</translation>
    </message>
    <message>
        <source>The teacher has closed the group room</source>
        <translation>老师已关闭小组教室</translation>
    </message>
    <message>
        <source>failed to start self study</source>
        <translation>开始自习任务失败</translation>
    </message>
    <message>
        <source>Start self study error</source>
        <translation>开始自习任务出错</translation>
    </message>
    <message>
        <source>Failed to ready micro lesson</source>
        <translation>微课准备失败</translation>
    </message>
    <message>
        <source>Micro lesson ready error</source>
        <translation>微课准备出错</translation>
    </message>
    <message>
        <source>failed to reopen self study</source>
        <translation>重新打开自习任务失败</translation>
    </message>
    <message>
        <source>Reopen self study error</source>
        <translation>重新打开自习任务出错</translation>
    </message>
</context>
<context>
    <name>CSlideMsgWidget</name>
    <message>
        <source>Do you need to end answer?</source>
        <translation>答题器开启时间过长，是否需要结束？</translation>
    </message>
    <message>
        <source>Do you need to end YQL answer?</source>
        <translation>YQL课件答题时间过长，是否需要结束？</translation>
    </message>
    <message>
        <source>If you do not end the answer, the system will continue to be disabled</source>
        <translation>如不结束答题，系统将继续处于禁言状态</translation>
    </message>
    <message>
        <source>End Now</source>
        <translation>立即结束</translation>
    </message>
    <message>
        <source>Deal Later</source>
        <translation>稍后处理</translation>
    </message>
    <message>
        <source>Goto view</source>
        <translation>前去查看</translation>
    </message>
</context>
<context>
    <name>CStudentSearchItem</name>
    <message>
        <source>[group %1]</source>
        <translation>[第%1组]</translation>
    </message>
</context>
<context>
    <name>CStudentSearchListWidget</name>
    <message>
        <source>Not Found</source>
        <translation>未找到</translation>
    </message>
</context>
<context>
    <name>CStudentSearchWidget</name>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CAnswerGuidePage</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Muster Roster</source>
        <translation>花名册</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>计时器</translation>
    </message>
    <message>
        <source>Random Selection</source>
        <translation>随机选人</translation>
    </message>
    <message>
        <source>Competitive Answer</source>
        <translation>抢答器</translation>
    </message>
    <message>
        <source>Send RedPackets</source>
        <translation>发红包</translation>
    </message>
    <message>
        <source>Answer Tool</source>
        <translation>答题器</translation>
    </message>
    <message>
        <source>Classroom Exam</source>
        <translation>课堂测验</translation>
    </message>
    <message>
        <source>Little Black Board</source>
        <translation>小黑板</translation>
    </message>
    <message>
        <source>Goods Window</source>
        <translation>商品橱窗</translation>
    </message>
    <message>
        <source>[answer machine] move to this place. After using the answering machine, remember to finish answering</source>
        <translation>【答题器】移到这里啦，使用答题器后，记得结束答题哦</translation>
    </message>
    <message>
        <source>I Known</source>
        <translation>我知道了</translation>
    </message>
</context>
<context>
    <name>CRedPacketsDialog</name>
    <message>
        <source>Send RedPackets</source>
        <translation>发红包</translation>
    </message>
</context>
<context>
    <name>CToolBarGuidePage</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>[toolbar] move here, mouse click the toolbar to view all classroom tools</source>
        <translation>【工具栏】移到这里啦，鼠标点击工具栏可查看全部课堂工具</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>好的</translation>
    </message>
</context>
<context>
    <name>CPaletteWidget</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Currently in the answering</source>
        <translation>正在答题中</translation>
    </message>
</context>
<context>
    <name>CToolPanel</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Muster Roster</source>
        <translation>花名册</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>计时器</translation>
    </message>
    <message>
        <source>Random Selection</source>
        <translation>随机选人</translation>
    </message>
    <message>
        <source>Competitive Answer</source>
        <translation>抢答器</translation>
    </message>
    <message>
        <source>Send RedPackets</source>
        <translation>发红包</translation>
    </message>
    <message>
        <source>Answer Tool</source>
        <translation>答题器</translation>
    </message>
    <message>
        <source>Classroom Exam</source>
        <translation>课堂测验</translation>
    </message>
    <message>
        <source>Little Black Board</source>
        <translation>小黑板</translation>
    </message>
    <message>
        <source>Goods Window</source>
        <translation>商品橱窗</translation>
    </message>
    <message>
        <source>Group Room</source>
        <translation>小组教室</translation>
    </message>
    <message>
        <source>Study Room</source>
        <translation>自习室</translation>
    </message>
    <message>
        <source>Only possible when more than 2 people are online</source>
        <translation>在线人数超过2人时才可使用</translation>
    </message>
    <message>
        <source>In Exam</source>
        <translation>测验中</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>连线中</translation>
    </message>
    <message>
        <source>SelfStudying</source>
        <translation>自习中</translation>
    </message>
    <message>
        <source>Answering</source>
        <translation>答题中</translation>
    </message>
    <message>
        <source>Answer Data</source>
        <translation>答题数据</translation>
    </message>
    <message>
        <source>Currently in self study room</source>
        <translation>当前正在自习室中</translation>
    </message>
    <message>
        <source>The current self study is not closed, Please close it before starting another.</source>
        <translation>当前自习未关闭，请关闭后再开启新的自习。</translation>
    </message>
    <message>
        <source>The current exam is not closed, Please close it before starting a new exam.</source>
        <translation>当前测验未关闭，请关闭后再开始新的测验。</translation>
    </message>
    <message>
        <source>Currently in the examination</source>
        <translation>当前正在测验中</translation>
    </message>
</context>
</TS>
